// The renderer's sideways shifts: where a row's change is its shown cells moved left or right
// (a typed or deleted character in a long line), the terminal moves them with ICH and DCH,
// when that and the cells still to send cost fewer bytes than sending the cells.

#include <vector>

#include "platform/screen/renderer.h"
#include "platform/screen/renderer_internal.h"

namespace screen {
namespace {

// The widest sideways move of a row's cells looked for: a typed or deleted character, a word.
constexpr int maxShift = 8;

} // namespace

bool Renderer::splitsCharacter(const Cell* have, int col, int count) const {
    const int cols = shownCols;
    const int n = count > 0 ? count : -count;
    auto cut = [&](int k) { return k > 0 && k < cols && have[k].rightHalf(); };
    // Where the cells move apart or together, and where cells fall off the end: terminals
    // differ on what becomes of a wide character cut there, so none may be.
    return cut(col) || (count < 0 ? cut(col + n) : cut(cols - n));
}

void Renderer::insertOrDelete(int r, int col, int count, std::uint8_t attr, Cell* have,
                              std::string& out) {
    const int cols = shownCols;
    const int n = count > 0 ? count : -count;
    setPen(attr, shownBlink, out);
    moveTo(r, col, out);
    out += "\x1b[";
    if (n > 1)
        detail::appendNumber(out, n);
    out += count > 0 ? '@' : 'P';
    const Cell blank{' ', attr};
    if (count > 0) {
        for (int k = cols - 1; k >= col + n; --k)
            have[k] = have[k - n];
        for (int k = col; k < col + n; ++k)
            have[k] = blank;
    } else {
        for (int k = col; k < cols - n; ++k)
            have[k] = have[k + n];
        for (int k = cols - n; k < cols; ++k)
            have[k] = blank;
    }
    // Neither moves the cursor, which moveTo has left at col.
}

bool Renderer::shiftRow(int r, int col, int end, int shift, std::uint8_t attr, Cell* have,
                        std::string& out) {
    const int n = shift > 0 ? shift : -shift;
    // Each step is checked on the cells as they are by then.
    auto step = [&](int at, int count) {
        if (splitsCharacter(have, at, count))
            return false;
        insertOrDelete(r, at, count, attr, have, out);
        return true;
    };
    if (end >= shownCols)
        return step(col, shift);
    if (shift > 0) {
        // The edge is first moved left over the cells that are to fall off; the insertion
        // then pushes it back into place.
        return step(end - n, -n) && step(col, n);
    }
    return step(col, -n) && step(end - n, n);
}

void Renderer::shiftIfShorter(int r, std::span<const Cell> want, Cell* have, bool blinkBit,
                              std::string& out) {
    const int cols = static_cast<int>(want.size());
    int first = 0;
    while (first < cols && want[first] == have[first])
        ++first;
    if (first + 1 >= cols)
        return;
    // The unchanged cells that end the row, which a shift may keep in place.
    int edge = cols;
    while (edge > first && want[edge - 1] == have[edge - 1])
        --edge;

    // The shift that puts the most cells where they belong, found by counting; it must gain
    // more cells than its sequence costs bytes.
    int bestGain = 2;
    int shift = 0;
    int end = cols;
    for (int n = 1; n <= maxShift && first + n < cols; ++n) {
        for (int s : {n, -n}) {
            // The first cell kept must land where it belongs, or the shift gains nothing.
            if (s > 0 ? want[first + n] != have[first] : want[first] != have[first + n])
                continue;
            for (int i = 0; i < (edge < cols ? 2 : 1); ++i) {
                const int e = i == 0 ? cols : edge;
                if (first + n >= e)
                    continue;
                int gain = 0;
                for (int k = first; k < e; ++k) {
                    const int from = k - s;
                    gain += static_cast<int>(from >= first && from < e && want[k] == have[from]) -
                            static_cast<int>(want[k] == have[k]);
                }
                if (gain > bestGain) {
                    bestGain = gain;
                    shift = s;
                    end = e;
                }
            }
        }
    }
    if (shift == 0)
        return;

    // It is tried on a copy of the row and of the terminal state, and its bytes counted
    // against the plain update's.
    const Pen keptPen = pen, keptSavePen = savePen;
    const int keptRow = curRow, keptCol = curCol;
    const std::size_t keptPoint = savePoint;
    auto restore = [&] {
        pen = keptPen;
        curRow = keptRow;
        curCol = keptCol;
        savePoint = keptPoint;
        savePen = keptSavePen;
    };
    std::vector<Cell>& trial = trialCells;
    std::string& bytes = trialBytes;
    trial.assign(have, have + cols);
    bytes.clear();
    drawRow(r, want, trial.data(), blinkBit, bytes);
    restore();
    std::size_t best = bytes.size();
    bool better = false;
    std::uint8_t bestAttr = 0;
    // Inserted blanks sit under the new cells, deleted ones where the shifted cells end:
    // either they already are what is wanted there or they are overwritten with that pen.
    const int n = shift > 0 ? shift : -shift;
    const std::uint8_t attrs[2] = {want[first].attr, want[end - n].attr};
    const int attrCount = shift > 0 || attrs[0] == attrs[1] ? 1 : 2;
    for (int a = 0; a < attrCount; ++a) {
        if (!blankErases(attrs[a], blinkBit))
            continue;
        trial.assign(have, have + cols);
        bytes.clear();
        if (!shiftRow(r, first, end, shift, attrs[a], trial.data(), bytes)) {
            restore();
            break; // it would cut a wide character: the plain update it is
        }
        drawRow(r, want, trial.data(), blinkBit, bytes);
        restore();
        if (bytes.size() < best) {
            best = bytes.size();
            better = true;
            bestAttr = attrs[a];
        }
    }
    if (better)
        (void)shiftRow(r, first, end, shift, bestAttr, have, out); // it took on the trial
}

} // namespace screen
