#include "core/Text.h"
#include "script/Scripts.h"

namespace qv {

namespace {

QStringList fromArrays(std::initializer_list<const char16_t* const*> units, int perUnit) {
    QStringList out;
    for (const char16_t* const* unit : units)
        for (int i = 0; i < perUnit; ++i) out.append(QString::fromUtf16(unit[i]));
    return out;
}

}  // namespace

QStringList scriptSlots() {
    return fromArrays({Script1::slotTexts, Script2::slotTexts, Script3::slotTexts,
                       Script4::slotTexts, Script5::slotTexts, Script6::slotTexts,
                       Script7::slotTexts, Script8::slotTexts, Script9::slotTexts},
                      11);
}

// Setting the list's whole text to its old whole text plus the trimmed slot gives the old
// entries followed by the slot's own entries, because the old whole text always ends with a
// line break and no entry holds a break or a NUL; so each slot is cut once, on its own.
QStringList embeddedScriptLines(const QStringList& slotTexts) {
    QStringList comandos;
    for (const QString& slotText : slotTexts) {
        const QString texto = trim(slotText);
        if (texto.isEmpty()) continue;
        comandos.append(splitListText(texto));
    }
    return comandos;
}

QStringList embeddedScriptLines() {
    return embeddedScriptLines(scriptSlots());
}

QStringList baselineScriptLines() {
    QStringList slotTexts;
    for (int i = 0; i < ScriptBase::slotCount; ++i)
        slotTexts.append(QString::fromUtf16(ScriptBase::slotTexts[i]));
    return embeddedScriptLines(slotTexts);
}

}  // namespace qv
