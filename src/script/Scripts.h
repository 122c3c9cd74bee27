#pragma once
// The update script carried by the program: nine units of eleven slots, filled in order at
// build time from sql/update.sql (later slots empty), and the baseline script that creates
// the demo application at its previous version.

#include <QStringList>

namespace qv {

namespace Script1 {
extern const char16_t* const slotTexts[11];
}
namespace Script2 {
extern const char16_t* const slotTexts[11];
}
namespace Script3 {
extern const char16_t* const slotTexts[11];
}
namespace Script4 {
extern const char16_t* const slotTexts[11];
}
namespace Script5 {
extern const char16_t* const slotTexts[11];
}
namespace Script6 {
extern const char16_t* const slotTexts[11];
}
namespace Script7 {
extern const char16_t* const slotTexts[11];
}
namespace Script8 {
extern const char16_t* const slotTexts[11];
}
namespace Script9 {
extern const char16_t* const slotTexts[11];
}

namespace ScriptBase {
extern const int slotCount;
extern const char16_t* const slotTexts[];
}  // namespace ScriptBase

// The 99 slots in reading order: Script1 slot 1 to 11, then Script2, and so on.
QStringList scriptSlots();

// The command list of a run: each slot trimmed, blank slots skipped, each piece starting on
// a new entry.
QStringList embeddedScriptLines();
QStringList embeddedScriptLines(const QStringList& slotTexts);

// The lines of the baseline script, ready for the runner like the command list.
QStringList baselineScriptLines();

}  // namespace qv
