#pragma once
// Cuts a script into the pieces that the slots of the script units carry, and writes the
// units' C++ sources. The cut always falls at a line break, which is not stored: assembly
// starts each piece on a new entry, so the command list comes back line for line. Assembly
// also trims each piece, so a cut is moved back to a line break where nothing is trimmed
// away; failing that, to one where only blanks between tokens go; a piece that would lose
// blanks inside a quoted literal is refused.

#include <QString>
#include <QStringList>

namespace qv::slotcut {

inline constexpr int kUnits = 9;
inline constexpr int kSlotsPerUnit = 11;
inline constexpr int kSlots = kUnits * kSlotsPerUnit;

struct CutOptions {
    int maxLines = 800;     // lines per piece
    int maxChars = 160000;  // UTF-16 code units per piece, line breaks included
    int maxPieces = kSlots;
};

struct CutResult {
    QStringList pieces;  // lines joined by CR LF, no break after the last line
    QString error;       // empty when the script could be cut
    bool ok() const { return error.isEmpty(); }
};

CutResult cutIntoPieces(const QString& script, const CutOptions& options = {});

// C++ source of unit `unit` (1 to 9) holding `slotTexts` (at most 11; the rest stay empty).
QString unitSource(int unit, const QStringList& slotTexts, const QString& origin);

// C++ source of the baseline script's pieces, in qv::ScriptBase.
QString baseSource(const QStringList& pieces, const QString& origin);

// A char16_t string literal holding `text`, one source line per script line.
QString utf16Literal(const QString& text);

}  // namespace qv::slotcut
