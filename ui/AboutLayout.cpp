/*
 * Works out how far a layout drawn in twips must grow for its captions to fit, and shifts colours
 * until they contrast enough with their background. FitAbout first settles one scale for
 * everything, then an extra width in pixels; Place applies both to a drawn rectangle. ReadableOn
 * rests on the contrast ratio, which in turn compares luminances.
 */
#include "ui/AboutLayout.h"

#include <QtMath>
#include <algorithm>
#include <cmath>

#include "ui/Twips.h"

namespace sorivant {
namespace {

// The places as drawn, in twips: those the needs are measured against.
constexpr int kWidth = 5190;
constexpr int kCheckWidth = 1695, kCheckHeight = 375;
constexpr int kLabelWidth = 3885, kTitleHeight = 480, kVersionHeight = 225;
constexpr int kOkWidth = 1310, kOkHeight = 345;
constexpr int kListWidth = 2055;
constexpr double kDrawnFontPixels = 12.0;  // a 9-point font at 96 dots per inch

// Above 1 when the control needs more than was drawn: 150 pixels wanted over 100 drawn gives 1.5.
// A drawn size that rounds to nothing asks for no growth.
double Ratio(int need, int twips) {
    const int drawn = TwipsToPixels(twips);
    return drawn > 0 ? static_cast<double>(need) / drawn : 1.0;
}

double Luminance(const QColor& c) {
    const auto linear = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

}  // namespace

// The order of the colours does not matter. The 0.05 keeps the divisor above zero: white against
// black is 1.05 / 0.05 = 21.
double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

int AboutFit::Pixels(int twips) const { return TwipsToPixels(qRound(twips * scale)); }

// widen is already in pixels, so it is added after scaling and is not scaled itself.
QRect AboutFit::Place(int left, int top, int width, int height, Reach reach) const {
    QRect r(Pixels(left), Pixels(top), Pixels(width), Pixels(height));
    if (reach == Reach::Stretches) r.setWidth(r.width() + widen);
    if (reach == Reach::Follows) r.translate(widen, 0);
    return r;
}

AboutFit FitAbout(const AboutNeeds& needs) {
    AboutFit fit;
    // The largest need wins, and 1.0 keeps the layout from shrinking. A 16-pixel font alone asks
    // for 1.333, rounded up below to 1.34.
    fit.scale = std::max(
        {1.0, needs.fontPixels / kDrawnFontPixels, Ratio(needs.check.width(), kCheckWidth),
         Ratio(needs.check.height(), kCheckHeight), Ratio(needs.title.width(), kLabelWidth),
         Ratio(needs.title.height(), kTitleHeight), Ratio(needs.version.width(), kLabelWidth),
         Ratio(needs.version.height(), kVersionHeight), Ratio(needs.ok.width(), kOkWidth),
         Ratio(needs.ok.height(), kOkHeight)});
    // Rounding to twips may take a pixel off what was asked for.
    fit.scale = std::ceil(fit.scale * 100.0) / 100.0;
    fit.widen = std::max(0, needs.listWidth - fit.Pixels(kListWidth));
    // The bound cuts only the widening, not the scale: 380 pixels under a bound of 400 leave 20 of
    // a wanted 50, and a dialog already too wide gets 0.
    if (needs.widthAtMost > 0)
        fit.widen = std::clamp(needs.widthAtMost - fit.Pixels(kWidth), 0, fit.widen);
    return fit;
}

QColor ReadableOn(const QColor& colour, const QColor& background, const QColor& text) {
    const bool lightWindow = Luminance(background) > Luminance(text);
    const double wanted = lightWindow ? 2.0 : 4.5;
    QColor out = colour;
    // Each step blends afresh from the given colour, a tenth further towards text. The tenth is
    // text itself, returned even if it too falls short of the wanted contrast.
    for (int step = 1; step <= 10 && ContrastRatio(out, background) < wanted; ++step) {
        const double t = step / 10.0;
        out = QColor::fromRgbF(static_cast<float>(colour.redF() * (1 - t) + text.redF() * t),
                               static_cast<float>(colour.greenF() * (1 - t) + text.greenF() * t),
                               static_cast<float>(colour.blueF() * (1 - t) + text.blueF() * t));
    }
    return out;
}

}  // namespace sorivant
