// The working files as each platform writes them, in a folder whose name is not ASCII
// (C:\Users\Élodie\Calculs on Windows). The Windows bytes assume the Western European code
// page, Windows-1252, the default of the test machines.

#include "engine/messages.h"
#include "engine/pipeline.h"
#include "files/definitions_file.h"
#include "files/definitions_template.h"
#include "files/log_file.h"
#include "files/memory_file.h"
#include "files/picker_entries.h"
#include "files/working_files_in.h"
#include "working_directory.h"

#include <QFileInfo>

#include <functional>

using namespace Qt::StringLiterals;

namespace velmora {
namespace {

// The tests here pass `folder` instead of directory(), so each path they give the program goes
// through a name with an accent.
class PlatformDifferences : public WorkingDirectory {
  protected:
    void SetUp() override {
        // This override replaces the base's SetUp, which therefore has to be called by hand.
        WorkingDirectory::SetUp();
        ASSERT_TRUE(QDir(temporary.path()).mkpath(u"Élodie/Calculs"_s));
        folder = QDir(temporary.filePath(u"Élodie/Calculs"_s));
    }

    // Gives nullopt when the file cannot be opened and an empty array when it is empty, so a
    // refused write is told apart from an empty file. The file is opened without the Text flag, so
    // CR LF reaches the comparison unchanged.
    std::optional<QByteArray> read_in_folder(const QString& name) const {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        return file.readAll();
    }

    QDir folder;
};

TEST_F(PlatformDifferences, FilesAreWrittenWithThePlatformsLineEndAndEncoding) {
    using Bytes = std::optional<QByteArray>;  // nullopt: the write is refused, no file
    // Each row holds the bytes for both kinds of platform; a run checks only those of the platform
    // it is on.
    const struct {
        const char* action;
        QString file_name;
        std::function<bool(const QDir&)> act;  // whether the action succeeded
        Bytes on_windows;
        Bytes elsewhere;
    } cases[] = {
        {"memory save", memory_file_name,
         [](const QDir& folder) {
             prepare_memory_slots(folder);  // creates the file a save needs
             return save_to_memory(folder, 2, Number(120.0)).has_value();
         },
         "\r\n120.0\r\n\r\n\r\n\r\n", "\n120.0\n\n\n\n"},
        {"memory cleared", memory_file_name,
         [](const QDir& folder) { return clear_memory(folder).has_value(); },
         "\r\n\r\n\r\n\r\n\r\n", "\n\n\n\n\n"},
        {"definitions template", definitions_file_name,
         [](const QDir& folder) { return write_definitions_template(folder).has_value(); },
         "' Ce fichier contient les variables et fonctions\r\nTxTVA_TN=20%\r\n"
         "TxTVA_TR=TxTVA_TN/2\r\nCalcul_TTC[Base;Taux]=Base*(1+Taux)\r\nFonctionA[x]=x^2\r\n"
         "FonctionB[y]=FonctionA[y]+10\r\n",
         "' Ce fichier contient les variables et fonctions\nTxTVA_TN=20%\n"
         "TxTVA_TR=TxTVA_TN/2\nCalcul_TTC[Base;Taux]=Base*(1+Taux)\nFonctionA[x]=x^2\n"
         "FonctionB[y]=FonctionA[y]+10\n"},
        {"log with the euro sign", log_file_name,
         [](const QDir& folder) {
             // The euro sign is the single byte 80 in Windows-1252 and the three bytes E2 82 AC in
             // UTF-8.
             return log_calculation(folder, u"5€*2", Number(mpz_class(10))).has_value();
         },
         "5\x80*2 = 10\r\n", "5\xE2\x82\xAC*2 = 10\n"},
        {"log with an accent and a no-break space", log_file_name,
         [](const QDir& folder) {
             return log_calculation(folder, u"Rému*2 + x\u00A0", Number(mpz_class(-4))).has_value();
         },
         "R\xE9mu*2 + x\xA0 = -4\r\n", "R\xC3\xA9mu*2 + x\xC2\xA0 = -4\n"},
        {"log of a formula on several lines", log_file_name,
         [](const QDir& folder) {
             // The formula mixes CR LF and LF. Both become the platform's line end, so on Windows
             // the LF gains a CR and elsewhere the CR LF loses its own.
             return log_calculation(folder, u"ABS[\r\n-1.5\n]", Number(1.5)).has_value();
         },
         "ABS[\r\n-1.5\r\n] = 1,5\r\n", "ABS[\n-1.5\n] = 1,5\n"},
        // Greek omega and a-macron are outside Windows-1252; Windows would write them as "?"
        // and "a" if the conversion were trusted.
        {"log with a character outside the code page", log_file_name,
         [](const QDir& folder) {
             return log_calculation(folder, u"2\u03A9", Number(mpz_class(2))).has_value();
         },
         std::nullopt, "2\xCE\xA9 = 2\n"},
        {"log with a character Windows would replace by a look-alike", log_file_name,
         [](const QDir& folder) {
             return log_calculation(folder, u"\u0101", Number(mpz_class(1))).has_value();
         },
         std::nullopt, "\xC4\x81 = 1\n"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.action);
        ASSERT_TRUE(temporary.isValid());
        // Several rows use the log, and a record is appended to what is there: without this
        // removal a row would also find the record of the row before it. A refused write could not
        // be seen as a missing file either.
        QFile::remove(folder.filePath(row.file_name));
        const Bytes expected = on_this_platform(row.on_windows, row.elsewhere);
        // One expected value drives both checks: nullopt means that the action must report failure
        // and that no file may exist afterwards.
        EXPECT_EQ(row.act(folder), expected.has_value());
        EXPECT_EQ(read_in_folder(row.file_name), expected);
    }
}

TEST_F(PlatformDifferences, FolderWithAccentsIsReadAndWritten) {
    // The rate has a decimal comma, as a user may type it; the evaluation below has to read it as
    // 0.055.
    const QByteArray definitions =
        on_this_platform<QByteArray>("Taux=5,5%\r\nF[x]=x*Taux\r\n", "Taux=5,5%\nF[x]=x*Taux\n");
    QFile file(folder.filePath(definitions_file_name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(definitions), definitions.size());
    // Closing flushes the bytes to disk before the program reads the definitions through its own
    // file object.
    file.close();
    ASSERT_EQ(prepare_memory_slots(folder), MemorySlots{});
    // Slot 1 is what the formula below calls RM1.
    ASSERT_TRUE(save_to_memory(folder, 1, Number(mpz_class(200))).has_value());

    EngineState state;
    // Without logging the evaluation would leave no log for the check further down.
    const EvaluationOptions options{
        .display = {.use_two_decimals = false, .use_thousand_separator = false}, .logging = true};
    // One evaluation uses all three files of the folder: F and Taux come from the definitions, RM1
    // from the memory file, and the record goes to the log. The result is 200 * 0.055 = 11.0,
    // shown with a point but logged with a comma.
    const EvaluationOutcome outcome =
        evaluate_expression(u"F[RM1]", options, state, working_files_in(folder));
    EXPECT_EQ(outcome.result_line, messages::result_prefix + u"11.0"_s);
    EXPECT_EQ(read_in_folder(log_file_name), as_written("F[RM1] = 11,0\n"));
    // The file's variable comes first, then the filled slot. The function F is not listed, nor are
    // the four empty slots.
    EXPECT_EQ(load_variables_from_file(folder), (QStringList{u"Taux"_s, u"RM1"_s}));
}

}  // namespace
}  // namespace velmora
