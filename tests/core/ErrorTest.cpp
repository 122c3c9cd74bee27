// Errors by code: the one rendering from the catalogue, in the interface language.
#include <gtest/gtest.h>

#include <stdexcept>

#include "common/QtPrinters.h"
#include "core/Error.h"
#include "core/texts/UserTexts.h"

using namespace qv;

namespace {

const texts::UserTexts& portuguese() {
    return texts::userTexts(Language::Portuguese);
}

}  // namespace

// The system's own message is told as it came, even where it holds what looks like a
// placeholder; a program's text fills each placeholder once, never inside an argument.
TEST(Error, SystemMessagesAndArgumentsAreToldAsTheyCame) {
    const struct {
        Error error;
        QString told;
    } cases[] = {
        {systemError("ORA-01400: %1 cannot insert NULL into (%2)"),
         "ORA-01400: %1 cannot insert NULL into (%2)"},
        {Error(ErrorCode::ConnectionLost, {"Error reading data from the connection."}),
         "Error reading data from the connection."},
        {Error(ErrorCode::LogNotWritten, {"C:/log %2.txt", "disk full"}),
         "C:/log %2.txt: disk full"},
        {Error(ErrorCode::ParameterCountMismatch, {"3", "2"}),
         "The statement has 3 parameters, 2 were named"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(userMessage(c.error, portuguese()), c.told);
        EXPECT_EQ(QString::fromUtf8(c.error.what()), c.told);
    }
}

TEST(Error, EachLanguageTellsTheSameErrorInItsOwnWords) {
    const Error folder(ErrorCode::SettingsFileIsFolder, {"C:\\conexao.dat"});
    EXPECT_EQ(userMessage(folder, portuguese()),
              "\"C:\\conexao.dat\" é uma pasta, não um arquivo.");
    EXPECT_EQ(userMessage(folder, texts::userTexts(Language::Spanish)),
              "\"C:\\conexao.dat\" es una carpeta, no un fichero.");
    // what() is for logs of the tests and the debugger: the fall-back, English here.
    EXPECT_STREQ(folder.what(), "\"C:\\conexao.dat\" is a folder, not a file.");
}

// Every code has a text in both languages.
TEST(Error, EveryCodeIsToldInBothLanguages) {
    for (int code = 0; code <= int(ErrorCode::NoDb2RunLock); ++code) {
        const Error error(ErrorCode(code), {"a", "b", "c"});
        for (Language language : {Language::Portuguese, Language::Spanish})
            EXPECT_FALSE(userMessage(error, texts::userTexts(language)).isEmpty()) << code;
    }
}

TEST(Error, AnyOtherExceptionIsToldByItsUtf8Text) {
    EXPECT_EQ(userMessage(std::runtime_error("não há"), portuguese()), QStringLiteral("não há"));
}
