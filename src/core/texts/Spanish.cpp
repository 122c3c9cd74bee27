/*
 * Supplies the Spanish set of user-visible texts as one UserTexts value, built on first use and
 * returned by reference from then on. The dialog texts mark their arguments with "%s", which
 * formatMessage fills in order. The runner's, lock and settings-file texts use "%1" to "%4",
 * filled with QString::arg through the helpers of UserTexts.cpp. The window's captions and the log
 * labels take no arguments, and a text documented as "followed by" something ends where the caller
 * appends it.
 */
#include "core/texts/Languages.h"

namespace qv::texts {

// Returns a reference to a function-local static, so every caller shares one object that lives
// until the program ends; userTexts picks it for Language::Spanish.
const UserTexts& spanishTexts() {
    // The designated initializers must follow UserTexts' field order. A field added to the struct
    // and not named here stays an empty QString, and runFinishedMessage, for one, turns that into
    // an empty message. C++ runs this initialisation once, the first time control reaches it, and
    // makes it thread-safe. wrongDatabaseVersion takes its two %s in the order database version,
    // script version, as wrongDatabaseVersionMessage passes them.
    static const UserTexts texts{
        .updatingDatabase = QStringLiteral("Actualizando Banco de Datos"),
        .runButton = QStringLiteral("Ejecutar"),
        .closeButton = QStringLiteral("Cerrar"),
        .windowTitle = QStringLiteral("Actualiza Base de Datos (Script)"),

        .wrongDatabaseVersion = QStringLiteral(
            "¡Versión del Banco de Datos Incorrecta!\nVersión Actual del Banco [%s] \nVersión "
            "esperada [%s].\n¡Proceso será cerrado!"),
        .testVersionQuestion =
            QStringLiteral("Esta es una versión de prueba del Script.\n¿Desea continuar?"),
        .scriptExpired =
            QStringLiteral("Fecha de Validez del Script Expirada [%s].\nProceso será cerrado."),
        .cannotOpenLog = QStringLiteral("¡No fue posible abrir el fichero de LOG!"),
        .runFinished = QStringLiteral("SQL Finalizado. Vea el fichero de LOG - "),

        .databaseLabel = QStringLiteral("Base"),
        .dateLabel = QStringLiteral("Fecha"),
        .statementLabel = QStringLiteral("Comando:"),
        .errorLabel = QStringLiteral("Error:"),

        .routineNotAvailable = QStringLiteral("Rutina %1 no disponible."),
        .notAnInteger = QStringLiteral("'%1' no es un valor entero válido"),
        .notADate = QStringLiteral("'%1' no es una fecha válida"),
        .atStatementLine = QStringLiteral(" (comando de la línea %1)"),
        .cannotWriteLog = QStringLiteral("No fue posible escribir el fichero de LOG: "),
        .limitRolledBack = QStringLiteral(
            "Se realizó el rollback de los comandos ejecutados desde MAXIMOREGISTROS=%1."),
        .runInterrupted = QStringLiteral("Ejecución interrumpida por el usuario."),
        .missingTerminator =
            QStringLiteral("El comando que empieza en la línea %1 no tiene el ';' final."),
        .ledgerUnreadable = QStringLiteral(
            "No fue posible leer GER_SQL_EXECUTADO para continuar la actualización: "),
        .statementsNotRecorded = QStringLiteral(
            "%1 comando(s) ejecutado(s) no pudieron registrarse en GER_SQL_EXECUTADO; el "
            "primero, en la línea %2 (GUID: %3): %4"),
        .ledgerTooNarrow = QStringLiteral(
            "La columna GUID_SQL de GER_SQL_EXECUTADO admite %1 caracteres, menos que los %2 del "
            "GUID más largo del script (línea %3): no es posible distinguir los comandos ya "
            "ejecutados de los pendientes, y la actualización no puede continuar."),
        .connectionLost = QStringLiteral("Se perdió la conexión con el Banco de Datos: "),
        .runLockHeld = QStringLiteral(
            "El Banco de Datos ya está siendo actualizado por otra ejecución:\n%1, proceso %2 "
            "(%3), desde %4.\nEsta ejecución no se inició."),
        .runLockHeldUnnamed = QStringLiteral(
            "El Banco de Datos ya está siendo actualizado por otra ejecución.\nEsta ejecución no "
            "se inició."),
        .runLockUnavailable = QStringLiteral(
            "La ejecución continúa sin la reserva del Banco de Datos (%1): no inicie otra "
            "ejecución en este banco hasta que esta termine."),
        .runLockNotOffered = QStringLiteral(
            "este sistema no ofrece una reserva que no escriba en las tablas del banco"),

        .connectionFailed = QStringLiteral("Error al intentar conectar con el Banco de Datos"),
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
        .settingsFileTooLarge = QStringLiteral(
            "El fichero \"%1\" tiene más de 1 MiB; no es un fichero de configuración."),
        .settingsFileNotRegular =
            QStringLiteral("\"%1\" no es un fichero normal; no es un fichero de configuración."),
    };
    // Every call returns the same object, so callers may keep the reference.
    return texts;
}

}  // namespace qv::texts
