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

QStringList trechosDoScript() {
    return fromArrays(
        {Script1::Trechos, Script2::Trechos, Script3::Trechos, Script4::Trechos, Script5::Trechos,
         Script6::Trechos, Script7::Trechos, Script8::Trechos, Script9::Trechos},
        11);
}

// Setting the list's whole text to its old whole text plus the trimmed slot gives the old
// entries followed by the slot's own entries, because the old whole text always ends with a
// line break and no entry holds a break or a NUL; so each slot is cut once, on its own.
QStringList embeddedScriptLines(const QStringList& trechos) {
    QStringList comandos;
    for (const QString& trecho : trechos) {
        const QString texto = trim(trecho);
        if (texto.isEmpty()) continue;
        comandos.append(splitListText(texto));
    }
    return comandos;
}

QStringList embeddedScriptLines() {
    return embeddedScriptLines(trechosDoScript());
}

QStringList linhasScriptBase() {
    QStringList trechos;
    for (int i = 0; i < ScriptBase::QuantidadeTrechos; ++i)
        trechos.append(QString::fromUtf16(ScriptBase::Trechos[i]));
    return embeddedScriptLines(trechos);
}

}  // namespace qv
