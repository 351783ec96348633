/*
 * Holds the token draw's logic: three 22-digit reels that turn by rotation and show five rows, the
 * reading of the maximum the operator types, the random values of one launch, and the split of a
 * token into the digits the reels show.
 */
#include "clock/tokendraw.h"

#include "platform/random.h"

#include <QRegularExpression>
#include <climits>
#include <cmath>

namespace {
constexpr std::array<int, TokenReels::kLength> kReel1 = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0,
                                                         1, 2, 1, 3, 4, 5, 6, 7, 8, 9, 5};
constexpr std::array<int, TokenReels::kLength> kReels23 = {0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0,
                                                           6, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5};
// Positions shown by the rows, from the top.
constexpr std::array<int, TokenReels::kRows> kRowPositions = {9, 10, 1, 2, 3};

// Reel numbers outside 1 to 3 go to the nearest end: 0 reads reel 1 and 5 reads reel 3.
int clampReel(int reel) { return reel < 1 ? 1 : (reel > TokenReels::kReels ? TokenReels::kReels : reel); }
}

TokenReels::TokenReels()
{
    reels_[0] = kReel1;
    reels_[1] = kReels23;
    reels_[2] = kReels23;
}

void TokenReels::reset()
{
    for (auto& reel : reels_)
        for (int i = 0; i < kLength; ++i)
            reel[i] = i % 10;
}

void TokenReels::shift(int reel)
{
    auto& r = reels_[clampReel(reel) - 1];
    const int first = r[0];
    // The first digit wraps to the end, so after a turn the centre shows what position 2 held.
    for (int i = 0; i < kLength - 1; ++i)
        r[i] = r[i + 1];
    r[kLength - 1] = first;
}

int TokenReels::digit(int reel, int position) const
{
    // Positions outside 1 to 22 read as 0 rather than indexing outside the reel.
    if (position < 1 || position > kLength)
        return 0;
    return reels_[clampReel(reel) - 1][position - 1];
}

void TokenReels::setCentre(int reel, int digit) { reels_[clampReel(reel) - 1][0] = digit; }

int TokenReels::visibleDigit(int reel, int row) const
{
    if (row < 0 || row >= kRows)
        return 0;
    return digit(reel, kRowPositions[row]);
}

TokenMaxAnswer TokenMaxFromAnswer(const QString& answer)
{
    TokenMaxAnswer result;
    static const QRegularExpression leadingNumber(
        QStringLiteral("^\\s*([+-]?(?:\\d+(?:[.,]\\d*)?|[.,]\\d+)(?:[eE][+-]?\\d+)?)"));
    const QRegularExpressionMatch m = leadingNumber.match(answer);
    if (!m.hasMatch())
        return result;
    QString text = m.captured(1);
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = text.toDouble(&ok);
    // Text with no leading number, or a number reading as 0, keeps the default maximum of 2.
    if (!ok || value == 0.0 || std::isnan(value))
        return result;
    // For example "12,5 équipes" becomes 12.5 and rounds to 12; "1e4" rounds to 10000 and is
    // capped at 1000.
    const double rounded = std::nearbyint(value);   // halves to the even neighbour
    if (rounded > kTokenMaxLimit) {
        result.maxValue = kTokenMaxLimit;
        result.capped = true;
    } else if (rounded < INT_MIN) {
        result.maxValue = INT_MIN;
    } else {
        result.maxValue = int(rounded);
    }
    return result;
}

TokenLaunch DrawTokenLaunch(int maxValue)
{
    TokenLaunch launch;
    launch.stopInterval = uniformInt(500, 1500);
    for (int& interval : launch.reelIntervals)
        interval = uniformInt(20, 50);
    // Tokens run from 1 to max - 1: a maximum below 2 leaves only token 1.
    launch.maxValue = maxValue < 2 ? 2 : (maxValue > kTokenMaxLimit ? kTokenMaxLimit : maxValue);
    // A maximum of 5000 is brought down to 1000, so the token falls between 1 and 999 and fits the
    // three reels.
    launch.drawn = uniformInt(1, launch.maxValue - 1);
    return launch;
}

std::array<int, 3> TokenDigits(int token)
{
    // For 407: hundreds 4, tens (407 - 400) / 10 = 0, units 7; the % 10 keeps the hundreds to one
    // digit for tokens above 999.
    const int hundreds = token / 100;
    const int tens = (token - hundreds * 100) / 10;
    return {hundreds % 10, tens, token % 10};
}
