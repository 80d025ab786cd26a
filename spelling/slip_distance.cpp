#include "spelling/slip_distance.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace spelling {

namespace {

constexpr int LetterIndex(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    return c == '\'' ? 26 : 27;
}

struct LetterIndexTable {
    std::uint8_t index[256];
    constexpr LetterIndexTable()
        : index() {
        for (int c = 0; c < 256; ++c)
            index[c] = static_cast<std::uint8_t>(LetterIndex(static_cast<char>(c)));
    }
    int operator[](std::uint8_t c) const { return index[c]; }
};
constexpr LetterIndexTable letterIndex;

const char* const keyRows[3] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};

// Do the two keys touch on a staggered QWERTY keyboard? Each row sits half a key to the right
// of the one above, so a key touches two keys of the row above and two of the row below.
bool KeysTouch(char a, char b) {
    int ra = -1, ca = 0, rb = -1, cb = 0;
    for (int r = 0; r < 3; ++r) {
        if (const char* at = std::strchr(keyRows[r], a); at != nullptr && a != '\0') {
            ra = r;
            ca = static_cast<int>(at - keyRows[r]);
        }
        if (const char* at = std::strchr(keyRows[r], b); at != nullptr && b != '\0') {
            rb = r;
            cb = static_cast<int>(at - keyRows[r]);
        }
    }
    if (ra < 0 || rb < 0 || a == b)
        return false;
    if (ra == rb)
        return ca - cb == 1 || cb - ca == 1;
    if (ra - rb == 1) // b is in the row above a
        return cb == ca || cb == ca + 1;
    if (rb - ra == 1)
        return ca == cb || ca == cb + 1;
    return false;
}

bool IsVowel(char c) {
    return c != '\0' && std::strchr("AEIOUY", c) != nullptr;
}

// Letters that stand for the same sound in English spelling.
bool SameSound(char a, char b) {
    static const char* const pairs[] = {"CK", "CS", "CQ", "KQ", "SZ", "GJ", "FV", "IY"};
    for (const char* p : pairs)
        if ((a == p[0] && b == p[1]) || (a == p[1] && b == p[0]))
            return true;
    return false;
}

std::uint16_t Saturate(unsigned v) {
    return static_cast<std::uint16_t>(std::min<unsigned>(v, farDistance));
}

} // namespace

void SlipDistance::SetWeights(const RankWeights& given) {
    weights = given;
    for (std::uint16_t* cost :
         {&weights.substitution, &weights.neighbourKey, &weights.vowelForVowel, &weights.sameSound,
          &weights.omission, &weights.undoubled, &weights.extra, &weights.doubled,
          &weights.extraNeighbour, &weights.swap, &weights.phForF, &weights.firstLetter})
        *cost = std::min(*cost, maxSlipCost);
    const RankWeights& w = weights;
    for (int a = 0; a < 28; ++a) {
        for (int b = 0; b < 28; ++b) {
            char ca = a < 26 ? static_cast<char>('A' + a) : a == 26 ? '\'' : '\0';
            char cb = b < 26 ? static_cast<char>('A' + b) : b == 26 ? '\'' : '\0';
            std::uint16_t cost = w.substitution;
            if (KeysTouch(ca, cb))
                cost = std::min(cost, w.neighbourKey);
            if (IsVowel(ca) && IsVowel(cb))
                cost = std::min(cost, w.vowelForVowel);
            if (SameSound(ca, cb))
                cost = std::min(cost, w.sameSound);
            substitution[a][b] = a == b && a != 27 ? 0 : cost;
        }
    }
}

void SlipDistance::Prepare(std::string_view checked) {
    length = static_cast<int>(std::min<std::size_t>(checked.size(), maxWordLength));
    std::copy_n(checked.data(), length, word);
    groups = (length + 8) / 8;
    std::fill(std::begin(positions), std::end(positions), 0u);
    for (int i = 0; i < length; ++i)
        positions[letterIndex[static_cast<std::uint8_t>(word[i])]] |= 1u << i;
    for (int c = 0; c < 28; ++c) {
        std::fill(std::begin(typed[c]), std::end(typed[c]), std::int16_t{0});
        for (int i = 1; i <= length; ++i) {
            int t = LetterIndex(word[i - 1]);
            unsigned cost = substitution[c][t];
            if (cost != 0 && i == 1)
                cost += weights.firstLetter;
            typed[c][i] = static_cast<std::int16_t>(cost);
        }
    }
    std::int16_t* row0 = rows[0];
    std::fill(row0, row0 + stride, static_cast<std::int16_t>(farDistance));
    row0[1] = 0;
    extraSum[0] = 0;
    for (int i = 1; i < cells; ++i) {
        if (i > length) {
            extraSum[i] = extraSum[i - 1];
            continue;
        }
        char c = word[i - 1];
        char before = i >= 2 ? word[i - 2] : '\0';
        char after = i < length ? word[i] : '\0';
        std::uint16_t cost = weights.extra;
        if (KeysTouch(c, before) || KeysTouch(c, after))
            cost = std::min(cost, weights.extraNeighbour);
        if (c == before || c == after)
            cost = std::min(cost, weights.doubled);
        if (i == 1)
            cost = static_cast<std::uint16_t>(cost + weights.firstLetter);
        extraCost[i] = cost;
        extraSum[i] = static_cast<std::int16_t>(extraSum[i - 1] + cost);
        row0[i + 1] = static_cast<std::int16_t>(Saturate(row0[i] + cost));
    }
    for (int i = 0; i < cells; ++i)
        beyond[i] = i <= length ? std::int16_t{-32768} : static_cast<std::int16_t>(farDistance);
    // Cells i from 2 on whose letter i - 1 is c: where a swap with c in front lands.
    cellsOfWord = length >= 31 ? ~0u : (2u << length) - 1;
    for (int c = 0; c < 28; ++c)
        swapInto[c] = (positions[c] << 1) & ~3u & cellsOfWord;
    for (int k = 0; k < 8; ++k) {
        omittedCells[0][k] = omittedCells[1][k] = static_cast<std::int16_t>(weights.omission);
        undoubledCells[0][k] = undoubledCells[1][k] = static_cast<std::int16_t>(weights.undoubled);
    }
    // Letters left out before the word's first letter are slips at the first letter too.
    omittedCells[0][0] = static_cast<std::int16_t>(weights.omission + weights.firstLetter);
    undoubledCells[0][0] = static_cast<std::int16_t>(weights.undoubled + weights.firstLetter);
    for (auto& row : rows)
        row[0] = static_cast<std::int16_t>(farDistance);
}

#if defined(__SSE2__)

namespace {

// Eight cells at a time, one SSE2 instruction for each step.
__m128i Load(const std::int16_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

void Store(std::int16_t* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// Each cell also takes the smallest of the cells before it in the group: shifted copies of
// the group, with the largest value shifted in, three times.
__m128i RunningMinimum(__m128i u) {
    const __m128i in1 = _mm_setr_epi16(32767, 0, 0, 0, 0, 0, 0, 0);
    const __m128i in2 = _mm_setr_epi16(32767, 32767, 0, 0, 0, 0, 0, 0);
    const __m128i in4 = _mm_setr_epi16(32767, 32767, 32767, 32767, 0, 0, 0, 0);
    u = _mm_min_epi16(u, _mm_or_si128(_mm_slli_si128(u, 2), in1));
    u = _mm_min_epi16(u, _mm_or_si128(_mm_slli_si128(u, 4), in2));
    u = _mm_min_epi16(u, _mm_or_si128(_mm_slli_si128(u, 8), in4));
    return u;
}

// The last cell in all eight.
__m128i LastEverywhere(__m128i u) {
    return _mm_shuffle_epi32(_mm_shufflehi_epi16(u, 0xFF), 0xFF);
}

int Smallest(__m128i v) {
    v = _mm_min_epi16(v, _mm_shuffle_epi32(v, 0x4E));
    v = _mm_min_epi16(v, _mm_shuffle_epi32(v, 0xB1));
    v = _mm_min_epi16(v, _mm_shufflelo_epi16(v, 0xB1));
    return static_cast<std::int16_t>(_mm_cvtsi128_si32(v) & 0xFFFF);
}

} // namespace

#endif

inline __attribute__((always_inline)) void SlipDistance::Lower(std::int16_t* row, int i, int v,
                                                               int& least) const {
    if (v >= row[i + 1])
        return;
    row[i + 1] = static_cast<std::int16_t>(v);
    least = std::min(least, v);
    // The cells after it may now be cheaper through extra letters.
    for (int k = i + 1; k <= length; ++k) {
        int e = row[k] + extraCost[k];
        if (e >= row[k + 1])
            break;
        row[k + 1] = static_cast<std::int16_t>(e);
    }
}

inline __attribute__((always_inline)) int SlipDistance::NextRow(int j, char c, char prev) {
    const std::int16_t* up = rows[j - 1];
    std::int16_t* row = rows[j];
    const int ci = letterIndex[static_cast<std::uint8_t>(c)];
    const bool repeated = j >= 2 && c == prev; // left out, it is one letter of a double
    const std::int16_t* sub = typed[ci];
    // Each cell is the cheapest of: the cell above left and c typed as the word's letter, the
    // cell above and c left out, the cell on the left and the word's letter one too many. The
    // last runs along the row; with the sums of those costs it becomes a running minimum.
    int least;
#if defined(__SSE2__)
    const std::int16_t(*omitted)[8] = repeated ? undoubledCells : omittedCells;
    const __m128i far = _mm_set1_epi16(static_cast<std::int16_t>(farDistance));
    __m128i carry = _mm_set1_epi16(32767);
    __m128i smallest = far;
    for (int g = 0; g < groups; ++g) {
        const int at = 8 * g;
        __m128i t = _mm_min_epi16(_mm_add_epi16(Load(up + at), Load(sub + at)),
                                  _mm_add_epi16(Load(up + at + 1), Load(omitted[g == 0 ? 0 : 1])));
        __m128i sums = Load(extraSum + at);
        __m128i u = _mm_min_epi16(RunningMinimum(_mm_sub_epi16(t, sums)), carry);
        carry = LastEverywhere(u);
        __m128i r = _mm_min_epi16(_mm_add_epi16(u, sums), far);
        Store(row + at + 1, r);
        smallest = _mm_min_epi16(smallest, _mm_max_epi16(r, Load(beyond + at)));
    }
    least = Smallest(smallest);
#else
    const int omit = repeated ? weights.undoubled : weights.omission;
    int left = std::min<int>(up[1] + omit + weights.firstLetter, farDistance);
    row[1] = static_cast<std::int16_t>(left);
    least = left;
    for (int i = 1; i <= length; ++i) {
        int v = std::min(up[i] + sub[i], up[i + 1] + omit);
        v = std::min(v, left + extraCost[i]);
        v = std::min<int>(v, farDistance);
        row[i + 1] = static_cast<std::int16_t>(v);
        left = v;
        least = std::min(least, v);
    }
#endif
    // Two neighbours swapped: the word has c at i - 2 and prev at i - 1 (cells i, 1-based).
    if (j >= 2 && !repeated) {
        std::uint32_t swaps = (positions[ci] << 2) &
                              (positions[letterIndex[static_cast<std::uint8_t>(prev)]] << 1) &
                              cellsOfWord;
        const std::int16_t* twoUp = rows[j - 2];
        while (swaps != 0) {
            int i = __builtin_ctz(swaps);
            swaps &= swaps - 1;
            Lower(row, i, twoUp[i - 1] + weights.swap + (i == 2 ? weights.firstLetter : 0), least);
        }
    }
    // PH and F for one another: the intended PH typed as F (cells i whose letter i - 1 is F,
    // from two rows up), and the intended F typed as PH (cells i whose letters i - 2 and
    // i - 1 are P and H, from the row above).
    std::uint32_t sounds = 0;
    const std::int16_t* from = nullptr;
    int firstCell = 0; // the cell where the slip is at the word's first letter
    if (c != 'H' && c != 'F' && c != 'P') {
        // none of the three: the common case
    } else if (c == 'H' && prev == 'P' && j >= 2) {
        sounds = (positions['F' - 'A'] << 1) & cellsOfWord;
        from = rows[j - 2] + 1; // cell i - 1
        firstCell = 1;
    } else if (c == 'F') {
        sounds = (positions['P' - 'A'] << 2) & (positions['H' - 'A'] << 1) & cellsOfWord;
        from = up; // cell i - 2
        firstCell = 2;
    }
    for (; sounds != 0; sounds &= sounds - 1) {
        int i = __builtin_ctz(sounds);
        Lower(row, i, from[i - 1] + weights.phForF + (i == firstCell ? weights.firstLetter : 0),
              least);
    }
    // A later row is reached from this row or, from the row above, by a swap of c with the
    // letter after it (into a cell i whose letter i - 1 is c) or by a P and the H after it
    // typed as F.
    int bound = least;
    for (std::uint32_t into = swapInto[ci]; into != 0; into &= into - 1)
        bound = std::min(bound, up[__builtin_ctz(into) - 1] + weights.swap);
    if (c == 'P')
        for (std::uint32_t into = (positions['F' - 'A'] << 1) & cellsOfWord; into != 0;
             into &= into - 1)
            bound = std::min(bound, up[__builtin_ctz(into)] + weights.phForF);
    return bound;
}

int SlipDistance::Row(int j, char c, char prev) {
    return NextRow(j, c, prev);
}

int SlipDistance::Rows(const char* candidate, int from, int to, int limit) {
    for (int j = from; j <= to; ++j)
        if (NextRow(j, candidate[j - 1], j >= 2 ? candidate[j - 2] : '\0') > limit)
            return j;
    return 0;
}

std::uint16_t SlipDistance::Distance(std::string_view candidate) {
    int m = static_cast<int>(std::min<std::size_t>(candidate.size(), maxWordLength));
    for (int j = 1; j <= m; ++j)
        Row(j, candidate[j - 1], j >= 2 ? candidate[j - 2] : '\0');
    return At(m);
}

} // namespace spelling
