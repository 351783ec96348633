#pragma once
// The draw of a random token number shown on three digit reels.
#include <QString>
#include <array>

// Three reels of 22 digits. Position 1 (index 0) is the centre row; the five
// visible rows show, from the top, positions 9, 10, 1, 2 and 3.
class TokenReels {
public:
    static constexpr int kReels = 3;
    static constexpr int kLength = 22;
    static constexpr int kRows = 5;

    // The reels as the window loads them.
    TokenReels();
    // Every reel 0 to 9, 0 to 9, 0, 1.
    void reset();
    // Turns reel (1 to 3) one step: each digit moves up one row.
    void shift(int reel);
    // The digit of a position (1 to 22) of a reel (1 to 3).
    int digit(int reel, int position) const;
    void setCentre(int reel, int digit);
    int centre(int reel) const { return digit(reel, 1); }
    // The digit shown in a visible row (0 to 4 from the top).
    int visibleDigit(int reel, int row) const;

private:
    std::array<std::array<int, kLength>, kReels> reels_;
};

// The largest maximum the three reels can show (tokens up to 999).
constexpr int kTokenMaxLimit = 1000;

struct TokenMaxAnswer {
    int maxValue = 2;
    bool capped = false;   // the answer was above kTokenMaxLimit and was brought down to it
};
// The answer to "entrez la valeur max": the number the text starts with, rounded
// half to even; 2 when it reads as no number or as 0. Negative values are kept
// (a launch turns them into 2).
TokenMaxAnswer TokenMaxFromAnswer(const QString& answer);

// What one launch draws, in this order: the pace of the stops (500 to 1500 ms),
// the turning speed of each reel (20 to 50 ms a step), then the token, uniformly
// from 1 to maxValue - 1.
struct TokenLaunch {
    int maxValue = 2;          // the maximum used (below 2 it becomes 2)
    int stopInterval = 1000;
    std::array<int, 3> reelIntervals{{30, 30, 30}};
    int drawn = 1;
};
TokenLaunch DrawTokenLaunch(int maxValue);

// The hundreds, tens and units of a token (0 to 999).
std::array<int, 3> TokenDigits(int token);
