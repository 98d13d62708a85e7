/*
 * Builds a gateway update job from the query's login, transport, test flag and file versions.
 */
#include "update/UpdateQuery.h"

SendJob UpdateQuery::job() const
{
    SendJob job;
    job.request = RequestType::Update;
    job.apiKey = apiKey;
    job.appVersion = appVersion;
    job.transport = secure ? Transport::Https : Transport::Http;
    job.testMode = testMode;
    for (const ProgramFile& file : programFiles)
        job.programFiles.append(ProgramFile::installed(file.name, file.version));
    return job;
}
