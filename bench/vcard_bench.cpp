// Reading a contact store of 20,000 vCard files (one card per file, the
// versions mixed as a store collects them: phone exports in 2.1 with
// quoted-printable Latin-1, CardDAV cards in 3.0 with folded lines and
// some photos, 4.0 cards with tel: URIs) against the floor: reading the same
// files and splitting them into unfolded lines and name and value at the
// first colon, nothing else. Prints the ratio of the means of the
// repetitions; the reader should stay within 2 of the floor. A second
// ratio, on bytes already in memory, shows the parsing alone.

#include "contacts/vcard/VCardReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

using namespace Qt::StringLiterals;

namespace {

// One card per file, so a complete read of the store yields exactly this many contacts, which the
// reader benchmark checks.
constexpr int kCards = 20'000;

// The names are UTF-8 in the source and feed all three versions; version21() converts them to
// Latin-1 before encoding them, while the 3.0 and 4.0 cards keep the UTF-8 bytes.
const char* const kFirstNames[] = {"Jürgen",    "Renate",    "Ayşe",  "Hans-Georg", "Björn", "Sabine",
                                   "Özlem",     "Klaus",     "Marie", "Lukas",      "Sören", "Gülay",
                                   "Friedrich", "Anna-Lena", "Jörg",  "Zoë"};
const char* const kLastNames[] = {"Müller", "Schröder", "Weiß",    "Özdemir", "Bäcker",  "Schmidt",
                                  "Krüger", "Hoffmann", "Groß",    "Schäfer", "Lehmann", "Köhler",
                                  "Wagner", "Fuchs",    "Büttner", "Nowak"};
const char* const kCompanies[] = {"Gärtnerhof Blütenzauber GmbH & Co. KG",
                                  "Stadtwerke Tavrin",
                                  "Schröder Haustechnik e.K.",
                                  "Bäckerei Müller & Söhne",
                                  "Ingenieurbüro Groß",
                                  "Möbelhaus Köhler GmbH",
                                  "Praxis Dr. Weiß",
                                  "Autohaus Fuchs"};
// The empty entry leaves the prefix component of N blank, so the field ends in ";;;" just as a
// card without a salutation does.
const char* const kSalutations[] = {"Herr", "Frau", "Frau Dr.", "Herr Prof. Dr.", ""};

// Folds a line at 75 bytes, as RFC 6350 writers do.
QByteArray folded(const QByteArray& line)
{
    // Lines of up to 75 bytes stay whole. A 200-byte line becomes 75 bytes, then " " plus 74
    // bytes, then " " plus the last 51 bytes, so every physical line is at most 75 bytes long.
    if (line.size() <= 75)
        return line + "\r\n";
    QByteArray out = line.left(75) + "\r\n";
    for (qsizetype i = 75; i < line.size(); i += 74)
        out += ' ' + line.mid(i, 74) + "\r\n";
    return out;
}

QByteArray quotedPrintable(const QByteArray& bytes)
{
    QByteArray out;
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes of 0x80 and up, '=' and ';' are escaped. ';' must be escaped because it separates
        // the components of N, and '=' because it starts an escape. So 'ü' in Latin-1 (0xFC)
        // becomes "=FC". The hex is upper-cased, and the padding to two digits keeps every escape
        // three bytes long.
        if (u >= 0x80 || c == '=' || c == ';')
            out += '=' + QByteArray::number(u, 16).toUpper().rightJustified(2, '0');
        else
            out += c;
    }
    return out;
}

// Builds one card per call from a generator with a fixed seed, so the store holds the same cards
// in every run. next() first draws the name, company, salutation and number that every version
// uses, then picks the version from bounded(10): 0 to 2 gives 2.1 (30 %), 3 to 7 gives 3.0 (50 %),
// and 8 or 9 gives 4.0 (20 %).
class CardGenerator
{
public:
    QByteArray next()
    {
        m_first = pick(kFirstNames);
        m_last = pick(kLastNames);
        m_company = pick(kCompanies);
        m_salutation = pick(kSalutations);
        // The upper bound is exclusive, so the number always has seven digits. It appears in the
        // phone numbers, the e-mail address and the UID.
        m_number = QByteArray::number(m_random.bounded(1000000, 9999999));
        const int kind = m_random.bounded(10);
        if (kind < 3)
            return version21();
        if (kind < 8)
            return version30();
        return version40();
    }

private:
    // The array size is deduced, so a name added to a list needs no count changed.
    template <std::size_t n>
    QByteArray pick(const char* const (&list)[n])
    {
        return QByteArray(list[m_random.bounded(static_cast<int>(n))]);
    }

    QByteArray date(bool withYear)
    {
        // Days run from 1 to 28, so every month is valid, and years from 1940 to 2004. Without a
        // year the date takes the "--MMDD" form, for example "--0307" instead of "19720307".
        const QByteArray day = QByteArray::number(m_random.bounded(1, 29)).rightJustified(2, '0');
        const QByteArray month = QByteArray::number(m_random.bounded(1, 13)).rightJustified(2, '0');
        return (withYear ? QByteArray::number(m_random.bounded(1940, 2005)) : QByteArray("--")) + month + day;
    }

    // A phone's export: Latin-1 names quoted-printable, bare types, a note
    // with soft line breaks.
    QByteArray version21()
    {
        // The 2.1 cards declare CHARSET=ISO-8859-1, so the UTF-8 names are turned into Latin-1
        // bytes before they are made quoted-printable.
        const auto latin1 = [](const QByteArray& utf8) { return QString::fromUtf8(utf8).toLatin1(); };
        QByteArray card = "BEGIN:VCARD\r\nVERSION:2.1\r\n";
        card += "N;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:" + quotedPrintable(latin1(m_last)) + ';'
                + quotedPrintable(latin1(m_first)) + ";;" + quotedPrintable(latin1(m_salutation)) + ";\r\n";
        card += "FN;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:" + quotedPrintable(latin1(m_first + ' ' + m_last))
                + "\r\n";
        card += "TEL;CELL;PREF:+49 171 " + m_number + "\r\n";
        // Only the first six digits are used here, which gives a home number shorter than the
        // mobile one.
        card += "TEL;HOME;VOICE:0221 " + m_number.left(6) + "\r\n";
        if (m_random.bounded(2))
            card += "TEL;WORK;FAX:0221/" + m_number + "-99\r\n";
        card += "BDAY:" + date(true) + "\r\n";
        // The "=" at the end of the first physical line is a quoted-printable soft break, so the
        // reader must join "donne" and "rstags." into one value. The floor's splitter sees
        // "rstags..." as a line without a colon and drops it.
        card += "NOTE;ENCODING=QUOTED-PRINTABLE:Bitte vormittags anrufen, Lieferung nur dienstags und donne=\r\n"
                "rstags.=0D=0AHof hinten links.\r\n";
        card += "END:VCARD\r\n";
        return card;
    }

    // A CardDAV server's card: folded lines, Apple labelled dates, and now
    // and then a photo.
    QByteArray version30()
    {
        QByteArray card = "BEGIN:VCARD\r\nVERSION:3.0\r\n";
        card += "PRODID:-//Tavrin//Bench//DE\r\n";
        // The UID is a random 64-bit value in hex followed by the card's number, so cards with the
        // same number still differ.
        card += "UID:" + QByteArray::number(m_random.generate64(), 16) + "-" + m_number + "\r\n";
        card += folded("N:" + m_last + ';' + m_first + ";;" + m_salutation + ';');
        card += folded("FN:" + m_first + ' ' + m_last);
        card += folded("ORG:" + m_company + ";Vertrieb und Kundenbetreuung Region Rheinland");
        card += "TITLE:Leitung Einkauf\r\n";
        card += "TEL;TYPE=CELL,VOICE:+49 (0)151 " + m_number + "\r\n";
        card += "TEL;TYPE=WORK,VOICE:+49 221 " + m_number + "-0\r\n";
        card += "TEL;TYPE=WORK,FAX:+49 221 " + m_number + "-9\r\n";
        card += "EMAIL;TYPE=INTERNET,WORK:" + m_number + "@example.com\r\n";
        // Street and city hold UTF-8 bytes with no CHARSET parameter, as a 3.0 card carries them,
        // and folding counts bytes, not characters.
        card += folded("ADR;TYPE=WORK:;;Venloer Straße " + QByteArray::number(m_random.bounded(1, 300))
                       + ";Köln;;50823;Deutschland");
        // Three of four 3.0 birthdays carry a year; the rest use the form without a year.
        card += "BDAY:" + date(m_random.bounded(4) != 0) + "\r\n";
        // One card in three gets a pair of properties grouped under the "item1." prefix: the date,
        // and a label line that belongs to it.
        if (m_random.bounded(3) == 0)
            card += "item1.X-ABDATE;type=pref:" + date(true) + "\r\nitem1.X-ABLabel:_$!<Anniversary>!$_\r\n";
        // The backslash escapes for comma and newline in a 3.0 text value are left for the reader
        // to undo; the floor passes them through unchanged.
        card += folded("NOTE:Kunde seit 2011\\, bevorzugt Rückruf am Vormittag.\\nParkplatz im Hof\\, Eingang B.");
        // One card in ten gets a photo of 6144 random bytes, which is 8192 Base64 characters.
        // Together with the 27-byte property name, that line folds into about 112 physical lines,
        // so the photo cards weigh heavily in the byte count.
        if (m_random.bounded(10) == 0) {
            QByteArray photo(6 * 1024, '\0');
            for (char& byte : photo)
                byte = static_cast<char>(m_random.bounded(256));
            card += folded("PHOTO;ENCODING=b;TYPE=JPEG:" + photo.toBase64());
        }
        card += "REV:2024-02-11T09:15:27Z\r\nEND:VCARD\r\n";
        return card;
    }

    // A 4.0 card with LF line ends and tel: URIs.
    QByteArray version40()
    {
        // The 4.0 cards end their lines with LF alone and are not folded, so the readers must
        // accept both line ends.
        QByteArray card = "BEGIN:VCARD\nVERSION:4.0\nKIND:individual\n";
        card += "FN:" + m_first + ' ' + m_last + "\n";
        card += "N:" + m_last + ';' + m_first + ";;" + m_salutation + ";\n";
        card += "ORG:" + m_company + "\n";
        // The value itself contains a colon ("tel:..."). Only the first colon of the line ends the
        // parameters, and the quoted TYPE list holds a comma but no colon.
        card += "TEL;VALUE=uri;TYPE=\"cell,voice\";PREF=1:tel:+49-170-" + m_number + "\n";
        // ";ext=217" sits inside the URI value, so a ';' after the colon must not be taken as a
        // component separator.
        card += "TEL;VALUE=uri;TYPE=\"work,voice\":tel:+49-351-" + m_number + ";ext=217\n";
        card += "TEL;VALUE=uri;TYPE=home:tel:+49-351-" + m_number + "\n";
        card += "EMAIL;TYPE=work:" + m_number + "@example.org\n";
        card += "BDAY:" + date(m_random.bounded(2) != 0) + "\n";
        card += "ANNIVERSARY:" + date(true) + "T1430+0200\n";
        card += "END:VCARD\n";
        return card;
    }

    // A fixed seed makes the sequence of cards, and therefore the store's size and mix of
    // versions, the same in every run.
    QRandomGenerator m_random {20240611};
    QByteArray m_first;
    QByteArray m_last;
    QByteArray m_company;
    QByteArray m_salutation;
    QByteArray m_number;
};

// Writes every generated card to a file of its own in a temporary folder and keeps the same bytes
// in memory, so the in-memory benchmarks parse exactly what the file benchmarks read. bytes adds
// up the card sizes for the summary line.
struct Store
{
    QTemporaryDir dir;
    QStringList files;
    QList<QByteArray> contents;
    qint64 bytes = 0;

    Store()
    {
        CardGenerator generator;
        const QDir folder(dir.path());
        for (int i = 0; i < kCards; ++i) {
            // The names are padded to five digits (42 becomes "00042.vcf"), which covers up to
            // 99,999 cards.
            const QString path = folder.filePath(u"%1.vcf"_s.arg(i, 5, 10, QLatin1Char('0')));
            const QByteArray card = generator.next();
            QFile file(path);
            // A failed write is only reported; the path is still listed. The reader benchmark then
            // gets too few cards from that file, and its count check reports the run as an error.
            if (!file.open(QIODevice::WriteOnly) || file.write(card) != card.size())
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            files.append(path);
            contents.append(card);
            bytes += card.size();
        }
    }
};

// The function-local static builds the store once, on the first call, and removes the temporary
// folder when the program ends.
Store& store()
{
    static Store s;
    return s;
}

QByteArray readWhole(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty bytes rather than an error.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The floor: unfolded lines, each split into name and value at its first
// colon, nothing decoded or mapped.
qsizetype splitIntoProperties(const QByteArray& text)
{
    // sink adds up the sizes of every name and value, so the result depends on every property and
    // the work cannot be optimized away. Lines are split at '\n' with a trailing '\r' dropped, so
    // CRLF and LF cards both work. A physical line starting with a blank or tab continues the
    // logical line, minus that first character.
    qsizetype sink = 0;
    QByteArray line;
    const auto take = [&] {
        // A logical line without a colon, such as an empty line or the continuation after a
        // quoted-printable soft break, adds nothing.
        const qsizetype colon = line.indexOf(':');
        if (colon >= 0) {
            // Views are used instead of copies, so the only allocation is the reused line buffer.
            const QByteArrayView name = QByteArrayView(line).first(colon);
            const QByteArrayView value = QByteArrayView(line).sliced(colon + 1);
            sink += name.size() + value.size();
        }
    };
    qsizetype pos = 0;
    while (pos < text.size()) {
        qsizetype end = text.indexOf('\n', pos);
        if (end < 0)
            end = text.size();
        QByteArrayView physical = QByteArrayView(text).sliced(pos, end - pos);
        if (physical.endsWith('\r'))
            physical.chop(1);
        if (!physical.isEmpty() && (physical.front() == ' ' || physical.front() == '\t')) {
            line.append(physical.sliced(1));
        } else {
            take();
            // resize(0) keeps the buffer's capacity, so long lines such as photos are not
            // reallocated for every property.
            line.resize(0);
            line.append(physical);
        }
        // When the text ends in '\n', pos reaches text.size() and the loop stops without an extra
        // empty line. Without a final newline, end is text.size() and pos goes one past it.
        pos = end + 1;
    }
    // take() only runs when the next logical line begins, so the last line of the text is taken
    // here, after the loop.
    take();
    return sink;
}

// Each repetition reads the whole store once; main compares the mean of the seven repetitions with
// that of the splitting floor. The files have just been written by store(), so they are read as a
// repeated start of the program would find them.
void BM_ReadStoreWithVCardReader(benchmark::State& state)
{
    const Store& s = store();
    for (auto _ : state) {
        qsizetype contacts = 0;
        for (const QString& path : s.files)
            contacts += VCardReader::read(readWhole(path)).size();
        // Every file holds exactly one card, so any other total means cards were lost or split.
        // The run is marked as an error instead of reporting a time that might look fast.
        if (contacts != kCards)
            state.SkipWithError("not every card was read");
        benchmark::DoNotOptimize(contacts);
    }
    state.counters["cards"] = kCards;
}
BENCHMARK(BM_ReadStoreWithVCardReader)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);

void BM_ReadStoreSplittingLines(benchmark::State& state)
{
    const Store& s = store();
    for (auto _ : state) {
        qsizetype sink = 0;
        for (const QString& path : s.files)
            sink += splitIntoProperties(readWhole(path));
        benchmark::DoNotOptimize(sink);
    }
    state.counters["cards"] = kCards;
}
BENCHMARK(BM_ReadStoreSplittingLines)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);

// No file is opened here, so the ratio of this pair against the next one shows the parsing alone.
void BM_ParseInMemoryWithVCardReader(benchmark::State& state)
{
    const Store& s = store();
    for (auto _ : state) {
        qsizetype contacts = 0;
        for (const QByteArray& card : s.contents)
            contacts += VCardReader::read(card).size();
        benchmark::DoNotOptimize(contacts);
    }
}
BENCHMARK(BM_ParseInMemoryWithVCardReader)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);

void BM_ParseInMemorySplittingLines(benchmark::State& state)
{
    const Store& s = store();
    for (auto _ : state) {
        qsizetype sink = 0;
        for (const QByteArray& card : s.contents)
            sink += splitIntoProperties(card);
        benchmark::DoNotOptimize(sink);
    }
}
BENCHMARK(BM_ParseInMemorySplittingLines)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);

// Keeps the mean of each benchmark's repetitions for the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // Kept by function name. GetAdjustedRealTime() gives the time per iteration in the benchmark's
    // unit, which is milliseconds for all four benchmarks.
    std::map<std::string, double> meanMs;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            // Only each benchmark's "mean" aggregate row is kept; the single repetitions and the
            // other aggregates just go on to the console.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean")
                meanMs[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    double ratio(const std::string& measured, const std::string& floor) const
    {
        const auto m = meanMs.find(measured);
        const auto f = meanMs.find(floor);
        // Returns -1 when either mean is missing or the floor is not positive. main prints a ratio
        // only when it is positive.
        return m == meanMs.end() || f == meanMs.end() || f->second <= 0 ? -1 : m->second / f->second;
    }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Initialize removes the flags it recognizes from argv before the benchmarks run.
    benchmark::Initialize(&argc, argv);
    // Writing the 20,000 files here keeps that time out of the first repetition of whichever
    // benchmark would otherwise call store() first.
    store(); // written before any timing
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double files = reporter.ratio("BM_ReadStoreWithVCardReader", "BM_ReadStoreSplittingLines");
    const double memory = reporter.ratio("BM_ParseInMemoryWithVCardReader", "BM_ParseInMemorySplittingLines");
    // The store's size in MiB, computed from the summed card bytes.
    std::printf("\n%d cards, %.1f MB\n", kCards, static_cast<double>(store().bytes) / (1024 * 1024));
    if (files > 0) {
        std::printf("Reading the store with VCardReader / reading and splitting into properties: %.2f "
                    "(means of the repetitions: %.0f ms / %.0f ms); target <= 2: %s\n",
                    files, reporter.meanMs["BM_ReadStoreWithVCardReader"],
                    reporter.meanMs["BM_ReadStoreSplittingLines"], files <= 2 ? "met" : "NOT met");
    }
    if (memory > 0) {
        std::printf("Parsing alone, bytes in memory: %.2f (%.0f ms / %.0f ms); for information\n", memory,
                    reporter.meanMs["BM_ParseInMemoryWithVCardReader"],
                    reporter.meanMs["BM_ParseInMemorySplittingLines"]);
    }
    return 0;
}
