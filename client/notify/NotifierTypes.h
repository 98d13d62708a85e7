#pragma once

// The vocabulary of the notification popup. The order of each enumeration
// is part of its meaning: code and tests may compare by position.
namespace Notifier {

// How a notice enters and leaves the screen.
enum class ShowEffect { None, Fade, LeftRight, BottomTop, RightLeft, TopBottom };
// The screen corner of a notice.
enum class ShowPosition { TopLeft, BottomLeft, BottomRight, TopRight };
// Where a click on a notice landed. `Ignore` is the close button's area of
// the caption strip; `Caption` is never reported (a click in the strip
// reports nothing at all).
enum class ClickLocation { None, Title, Body, Footer, Icon, Caption, Ignore };
// Which part of a notice is about to be drawn.
enum class PaintStage { BeforeTitle, BeforeBody, BeforeFooter };
// The colour schemes of the caption strip and the body.
enum class ColorScheme { Normal, Metallic, Homestead };

// Whether a notice can enter with `effect` at `position`: the sliding
// effects come in from one edge and fit only the two corners on it.
constexpr bool positionFits(ShowEffect effect, ShowPosition position)
{
    switch (effect) {
    case ShowEffect::None:
    case ShowEffect::Fade:
        return true;
    case ShowEffect::LeftRight:
        return position == ShowPosition::TopLeft || position == ShowPosition::BottomLeft;
    case ShowEffect::BottomTop:
        return position == ShowPosition::BottomLeft || position == ShowPosition::BottomRight;
    case ShowEffect::RightLeft:
        return position == ShowPosition::BottomRight || position == ShowPosition::TopRight;
    case ShowEffect::TopBottom:
        return position == ShowPosition::TopLeft || position == ShowPosition::TopRight;
    }
    return false;
}

constexpr bool isSliding(ShowEffect effect)
{
    return effect != ShowEffect::None && effect != ShowEffect::Fade;
}

} // namespace Notifier
