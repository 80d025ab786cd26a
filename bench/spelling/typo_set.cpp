// Makes misspellings of common words the way fingers make them, reproducibly: the same pool,
// seed and part always give the same list on every machine, since the random numbers come
// from a generator of our own rather than the library's.
//
//   typo_set POOL SEED PART COUNT
//
// POOL is a word list, one a line; words of four or more lower-case letters are used. The pool
// is shuffled with a fixed seed and cut into two halves by position (PART 0 or 1), so that two
// sets made from different parts never share an intended word. SEED chooses the slips. Prints
// COUNT lines "TYPO INTENDED".
//
// The slips, each at a letter chosen at random, one in five of them at the first letter: a key
// next to the intended one on a QWERTY keyboard, a letter left out, an extra letter (a neighbour
// key or the same letter again), two neighbours swapped, a double letter made single or a single
// one doubled, a vowel for another vowel, and a letter of the same sound (c/k/s, f/ph, ...).
// One typo in seven gets a second slip.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// splitmix64: small, fast, and the same everywhere.
class Random {
public:
    explicit Random(std::uint64_t seed)
        : state(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 .. n-1
    std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Next() % n); }

private:
    std::uint64_t state;
};

const char* const rows[3] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};

// The keys that touch a key on a staggered QWERTY keyboard.
std::string Neighbours(char c) {
    std::string out;
    for (int r = 0; r < 3; ++r) {
        const char* at = std::strchr(rows[r], c);
        if (at == nullptr)
            continue;
        int col = static_cast<int>(at - rows[r]);
        auto add = [&](int rr, int cc) {
            if (rr < 0 || rr > 2 || cc < 0 || cc >= static_cast<int>(std::strlen(rows[rr])))
                return;
            out += rows[rr][cc];
        };
        add(r, col - 1);
        add(r, col + 1);
        add(r - 1, col);
        add(r - 1, col + 1);
        add(r + 1, col - 1);
        add(r + 1, col);
    }
    return out;
}

bool IsVowel(char c) {
    return std::strchr("aeiou", c) != nullptr;
}

// Letters written for the same sound.
std::string SameSound(char c) {
    switch (c) {
    case 'c':
        return "ks";
    case 'k':
        return "cq";
    case 's':
        return "cz";
    case 'z':
        return "s";
    case 'q':
        return "k";
    case 'g':
        return "j";
    case 'j':
        return "g";
    case 'i':
        return "y";
    case 'y':
        return "i";
    case 'f':
        return "v";
    case 'v':
        return "f";
    default:
        return "";
    }
}

enum class Slip {
    Neighbour,
    Omit,
    Extra,
    Swap,
    Undouble,
    Double,
    Vowel,
    Sound,
};

struct Weighted {
    Slip slip;
    int weight;
};

const Weighted slips[] = {
    {Slip::Neighbour, 22}, {Slip::Omit, 18},  {Slip::Extra, 12}, {Slip::Swap, 16},
    {Slip::Undouble, 8},   {Slip::Double, 6}, {Slip::Vowel, 10}, {Slip::Sound, 8},
};

Slip PickSlip(Random& random) {
    int total = 0;
    for (const Weighted& w : slips)
        total += w.weight;
    int at = static_cast<int>(random.Below(static_cast<std::size_t>(total)));
    for (const Weighted& w : slips) {
        if (at < w.weight)
            return w.slip;
        at -= w.weight;
    }
    return Slip::Neighbour;
}

// One slip at position p of s; false when that slip cannot be made there.
bool MakeSlip(std::string& s, Slip slip, std::size_t p, Random& random) {
    auto pick = [&](const std::string& from) { return from[random.Below(from.size())]; };
    switch (slip) {
    case Slip::Neighbour: {
        std::string n = Neighbours(s[p]);
        if (n.empty())
            return false;
        s[p] = pick(n);
        return true;
    }
    case Slip::Omit:
        s.erase(p, 1);
        return true;
    case Slip::Extra: {
        std::string n = Neighbours(s[p]) + s[p];
        s.insert(s.begin() + static_cast<std::ptrdiff_t>(random.Below(2) == 0 ? p : p + 1),
                 pick(n));
        return true;
    }
    case Slip::Swap:
        if (p + 1 >= s.size() || s[p] == s[p + 1])
            return false;
        std::swap(s[p], s[p + 1]);
        return true;
    case Slip::Undouble:
        for (std::size_t k = p; k + 1 < s.size(); ++k)
            if (s[k] == s[k + 1]) {
                s.erase(k, 1);
                return true;
            }
        return false;
    case Slip::Double:
        if (IsVowel(s[p]) && random.Below(2) == 0)
            return false; // doubled consonants are the usual ones
        s.insert(s.begin() + static_cast<std::ptrdiff_t>(p), s[p]);
        return true;
    case Slip::Vowel: {
        if (!IsVowel(s[p]))
            return false;
        std::string others;
        for (char v : std::string("aeiou"))
            if (v != s[p])
                others += v;
        s[p] = pick(others);
        return true;
    }
    case Slip::Sound: {
        if (s.compare(p, 2, "ph") == 0) {
            s.replace(p, 2, "f");
            return true;
        }
        if (s[p] == 'f' && random.Below(2) == 0) {
            s.replace(p, 1, "ph");
            return true;
        }
        std::string n = SameSound(s[p]);
        if (n.empty())
            return false;
        s[p] = pick(n);
        return true;
    }
    }
    return false;
}

std::string Misspell(const std::string& word, Random& random) {
    for (int attempt = 0; attempt < 50; ++attempt) {
        std::string s = word;
        int count = random.Below(7) == 0 ? 2 : 1;
        bool ok = true;
        for (int k = 0; k < count && ok; ++k) {
            std::size_t p = random.Below(5) == 0 ? 0 : random.Below(s.size());
            ok = MakeSlip(s, PickSlip(random), p, random);
        }
        if (ok && s != word && s.size() >= 3)
            return s;
    }
    return "";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: typo_set POOL SEED PART COUNT\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    std::uint64_t seed = std::strtoull(argv[2], nullptr, 10);
    std::size_t part = std::strtoul(argv[3], nullptr, 10);
    std::size_t count = std::strtoul(argv[4], nullptr, 10);
    std::vector<std::string> pool;
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() >= 4 &&
            std::all_of(line.begin(), line.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
            pool.push_back(line);
    }
    std::sort(pool.begin(), pool.end());
    pool.erase(std::unique(pool.begin(), pool.end()), pool.end());
    // The same shuffle for both parts, so that the parts never overlap.
    Random shuffle(20240601);
    for (std::size_t k = pool.size(); k > 1; --k)
        std::swap(pool[k - 1], pool[shuffle.Below(k)]);
    Random random(seed);
    std::size_t made = 0;
    for (std::size_t k = part % 2; k < pool.size() && made < count; k += 2) {
        std::string typo = Misspell(pool[k], random);
        if (typo.empty())
            continue;
        std::printf("%s %s\n", typo.c_str(), pool[k].c_str());
        ++made;
    }
    return 0;
}
