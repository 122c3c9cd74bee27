/*
 * Holds the database layer's user texts in English, Portuguese and Spanish, and picks one set by a
 * language number. Each set is built once, on the first call, into a static array whose order is
 * the language number.
 */
#include "core/texts/DatabaseTexts.h"

namespace qv {

namespace {

// Each builder lists the seven fields in declaration order, as designated initialisers require; a
// field left out would be empty.
DatabaseTexts portuguese() {
    return {
        .connectionAttempts = QStringLiteral("Tentativas de conexão:"),
        .settingsFileIsFolder = QStringLiteral("\"%1\" é uma pasta, não um arquivo."),
        .settingsFileUnreadable = QStringLiteral("Não foi possível ler o arquivo \"%1\": %2"),
        .settingsFileUndecodable =
            QStringLiteral("Não foi possível decodificar o arquivo \"%1\": %2."),
        .settingsFileIsUtf16 = QStringLiteral("está em UTF-16; salve-o como texto ANSI"),
        .settingsFileHasNulBytes = QStringLiteral("contém bytes nulos, não é um arquivo de texto"),
        .settingsFileNamesNoDatabase =
            QStringLiteral("O arquivo \"%1\" não informa o banco de dados (DATABASE=)."),
    };
}

// Same fields and placeholders as the Portuguese set; only the wording differs.
DatabaseTexts spanish() {
    return {
        .connectionAttempts = QStringLiteral("Intentos de conexión:"),
        .settingsFileIsFolder = QStringLiteral("\"%1\" es una carpeta, no un fichero."),
        .settingsFileUnreadable = QStringLiteral("No fue posible leer el fichero \"%1\": %2"),
        .settingsFileUndecodable =
            QStringLiteral("No fue posible decodificar el fichero \"%1\": %2."),
        .settingsFileIsUtf16 = QStringLiteral("está en UTF-16; guárdelo como texto ANSI"),
        .settingsFileHasNulBytes =
            QStringLiteral("contiene bytes nulos, no es un fichero de texto"),
        .settingsFileNamesNoDatabase =
            QStringLiteral("El fichero \"%1\" no indica la base de datos (DATABASE=)."),
    };
}

// Index 0 of the table, so this is also the set any unknown language gets.
DatabaseTexts english() {
    return {
        .connectionAttempts = QStringLiteral("Connection attempts:"),
        .settingsFileIsFolder = QStringLiteral("\"%1\" is a folder, not a file."),
        .settingsFileUnreadable = QStringLiteral("Cannot read the file \"%1\": %2"),
        .settingsFileUndecodable = QStringLiteral("Cannot decode the file \"%1\": %2."),
        .settingsFileIsUtf16 = QStringLiteral("it is UTF-16; save it as ANSI text"),
        .settingsFileHasNulBytes = QStringLiteral("it holds NUL bytes, it is not a text file"),
        .settingsFileNamesNoDatabase =
            QStringLiteral("The file \"%1\" names no database (DATABASE=)."),
    };
}

}  // namespace

const DatabaseTexts& databaseTexts(int language) {
    // The order English, Portuguese, Spanish is what makes 1 and 2 pick Portuguese and Spanish.
    static const DatabaseTexts texts[] = {english(), portuguese(), spanish()};
    // Any other value falls back to index 0, so language 3 or -1 gives English and the index never
    // leaves the array.
    return texts[language == 1 || language == 2 ? language : 0];
}

}  // namespace qv
