/*
 * Runs the definitions loader, the template writer and the picker lists against real files in a
 * test folder. The tests put bytes into VARIABLES.TXT, MEMOIRE.TXT or both, load them, and compare
 * the result as text, the two describe overloads turning loaded variables and functions into lists
 * of strings. Broken input is checked by its failure kind and exact message. The loader and the
 * pickers read the same files by different rules, the loader refusing whole files that the pickers
 * still list in part, so each has its own table of rows.
 */
#include "files/definitions_file.h"
#include "files/definitions_template.h"
#include "files/picker_entries.h"

#include "engine/messages.h"
#include "files/file_messages.h"
#include "files/memory_file.h"
#include "files/text_lines.h"
#include "working_directory.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace velmora {
namespace {

// "name=value" per variable, in table order.
QStringList describe(const Variables& variables) {
    // The order is kept, not sorted, because the tests check it: a variable defined again stays at
    // its first place with its last value.
    QStringList lines;
    for (const Variable& variable : variables)
        lines.append(variable.name + u'=' + variable.value_text);
    return lines;
}

// "name["p1";"p2"]=formula" per function the file defines or redefines, sorted by name; the
// built-ins added unchanged are left out (checked apart).
QStringList describe(const Functions& functions) {
    QStringList lines;
    for (const auto& [name, definition] : functions) {
        // A built-in counts as unchanged when its name, parameters and formula all match. A file's
        // ABS[x]=x*2 shares the name but not the definition, so it stays in the list.
        const auto& built_ins = built_in_functions();
        const bool unchanged_built_in =
            std::ranges::any_of(built_ins, [&](const BuiltInFunction& built_in) {
                return name == built_in.name && definition.params == built_in.definition.params &&
                       definition.formula == built_in.definition.formula;
            });
        if (unchanged_built_in) continue;
        QStringList quoted;
        // The quotes tell apart lists that would otherwise look alike: one parameter named x,y
        // gives "x,y", and F[] gives F[""], a single empty parameter, not none.
        for (const QString& param : definition.params) quoted.append(u'"' + param + u'"');
        lines.append(name + u'[' + quoted.join(u';') + u"]="_s + definition.formula);
    }
    // Sorting keeps the comparisons independent of the order in which the container yields the
    // functions.
    lines.sort();
    return lines;
}

QStringList built_in_heads() {
    return fonctions_de_base();
}

// The pickers show the heads found in the file first, in file order, then the built-ins, and the
// expected lists are put together the same way.
QStringList with_built_in_heads(QStringList heads) {
    return heads + fonctions_de_base();
}

class DefinitionsFile : public WorkingDirectory {};

TEST_F(DefinitionsFile, TemplateIsWrittenOnceAndReadsBack) {
    ASSERT_TRUE(write_definitions_template(directory()).has_value());
    EXPECT_EQ(read(definitions_file_name),
              as_written("' Ce fichier contient les variables et fonctions\n"
                         "TxTVA_TN=20%\n"
                         "TxTVA_TR=TxTVA_TN/2\n"
                         "Calcul_TTC[Base;Taux]=Base*(1+Taux)\n"
                         "FonctionA[x]=x^2\n"
                         "FonctionB[y]=FonctionA[y]+10\n"));

    auto definitions = load_variables_and_functions(directory());
    ASSERT_TRUE(definitions.has_value()) << definitions.error().message.toStdString();
    EXPECT_EQ(describe(definitions->variables),
              (QStringList{u"TxTVA_TN=20%"_s, u"TxTVA_TR=TxTVA_TN/2"_s}));
    // The loader rewrites ^ as ** in a formula, hence x**2 for the x^2 of the file.
    EXPECT_EQ(describe(definitions->functions),
              (QStringList{u"Calcul_TTC[\"Base\";\"Taux\"]=Base*(1+Taux)"_s,
                           u"FonctionA[\"x\"]=x**2"_s, u"FonctionB[\"y\"]=FonctionA[y]+10"_s}));
    for (const BuiltInFunction& built_in : built_in_functions())
        EXPECT_TRUE(definitions->functions.contains(built_in.name));
    // Three functions from the template plus the three built-ins, which describe leaves out.
    EXPECT_EQ(definitions->functions.size(), 6u);

    EXPECT_EQ(load_functions_from_file(directory()),
              (QStringList{u"Calcul_TTC[Base;Taux]"_s, u"FonctionA[x]"_s, u"FonctionB[y]"_s,
                           u"ABS[nombre]"_s, u"RC[nombre]"_s,
                           u"RSP_FS[B;Rému;C;S;VA;Taux_ForfSoc;Taux_IS]"_s}));
    EXPECT_EQ(load_variables_from_file(directory()), (QStringList{u"TxTVA_TN"_s, u"TxTVA_TR"_s}));
}

TEST_F(DefinitionsFile, TemplateNeverReplacesAnExistingFile) {
    // An existing file counts as success, not as a failure: the call returns a value and leaves
    // the bytes as they were.
    write(definitions_file_name, "A=1\n");
    ASSERT_TRUE(write_definitions_template(directory()).has_value());
    EXPECT_EQ(read(definitions_file_name), QByteArray("A=1\n"));
}

TEST_F(DefinitionsFile, TemplateWriteFailureIsAValue) {
    // This folder does not exist, so the failure comes from taking the lock and reaches the caller
    // as an error with a kind and a message.
    const QDir missing(path(u"absent"_s));
    auto written = write_definitions_template(missing);
    ASSERT_FALSE(written.has_value());
    EXPECT_EQ(written.error().kind, FailureKind::definitions);
    EXPECT_EQ(written.error().message,
              u"impossible de verrouiller le fichier VARIABLES.TXT : le dossier n'existe plus"_s);
}

TEST_F(DefinitionsFile, NoFilesGiveOnlyTheBuiltIns) {
    // Missing files are not a failure: loading succeeds with no variables and just the built-ins.
    auto definitions = load_variables_and_functions(directory());
    ASSERT_TRUE(definitions.has_value());
    EXPECT_TRUE(definitions->variables.empty());
    EXPECT_TRUE(describe(definitions->functions).isEmpty());
    EXPECT_EQ(definitions->functions.size(), 3u);
    EXPECT_EQ(load_functions_from_file(directory()), built_in_heads());
    EXPECT_TRUE(load_variables_from_file(directory()).isEmpty());
}

struct LineCase {
    QByteArray file;  // bytes of VARIABLES.TXT
    QStringList variables;
    QStringList functions;
};

TEST_F(DefinitionsFile, LinesBecomeVariablesAndFunctions) {
    // Spaces around names and values go, those inside a formula stay, and a decimal comma becomes
    // a point: "F [ a ; b ] = a^b + 1,5 " gives a**b + 1.5. The comma in F[x,y] is left alone,
    // since ; separates parameters. An apostrophe starts a comment at the head of a line but stays
    // in the value of X=5 ' taux. A line needs both brackets to be a function, so A[x=1 and A=x]
    // are variables. In F[a]b[c]=a the name and parameters come from the first pair.
    const LineCase cases[] = {
        {"Taux = 5,5%", {u"Taux=5.5%"_s}, {}},
        {"A=1\nB=A*2\nA=5", {u"A=5"_s, u"B=A*2"_s}, {}},
        {"X=5 ' taux", {u"X=5 ' taux"_s}, {}},
        {"X=", {u"X="_s}, {}},
        {"=5", {u"=5"_s}, {}},
        {"A=2^3^2", {u"A=2**3**2"_s}, {}},
        {"A=7\\2", {u"A=7\\2"_s}, {}},
        {"   ' B=1\nA=1", {u"A=1"_s}, {}},
        {"'A=1\nsans egal\n\n\t\nA=2", {u"A=2"_s}, {}},
        {"Rému=1,5", {u"Rému=1.5"_s}, {}},
        {"\xC2\xA0\xE2\x80\x87 A\xE2\x80\xAF=\xE3\x80\x80"
         "1\xE1\x9A\x80\xE2\x80\xA8",
         {u"A=1"_s},
         {}},
        {"A[x=1", {u"A[x=1"_s}, {}},
        {"A=x]", {u"A=x]"_s}, {}},
        {"Calcul_TTC[Base;Taux]=Base*(1+Taux)",
         {},
         {u"Calcul_TTC[\"Base\";\"Taux\"]=Base*(1+Taux)"_s}},
        {"F [ a ; b ] = a^b + 1,5 ", {}, {u"F[\"a\";\"b\"]=a**b + 1.5"_s}},
        {"F[x,y]=x", {}, {u"F[\"x,y\"]=x"_s}},
        {"F[]=1", {}, {u"F[\"\"]=1"_s}},
        {"F[;]=1", {}, {u"F[\"\";\"\"]=1"_s}},
        {"F[a]b[c]=a", {}, {u"F[\"a\"]=a"_s}},
        {"F[x]=1\nF[y]=2", {}, {u"F[\"y\"]=2"_s}},
        {"F[x]=x\\2", {}, {u"F[\"x\"]=x\\2"_s}},
        {"ABS[x]=x*2", {}, {u"ABS[\"x\"]=x*2"_s}},
        {"A=1\rB=2\r\nC=3\nD=4", {u"A=1"_s, u"B=2"_s, u"C=3"_s, u"D=4"_s}, {}},
        {"A=1\r\rB=2\r", {u"A=1"_s, u"B=2"_s}, {}},
        {"\xEF\xBB\xBF"
         "A=1",
         {u"A=1"_s},
         {}},
        {"A=1" + QByteArray(max_working_file_bytes - 3, '\n'), {u"A=1"_s}, {}},
    };
    for (const LineCase& row : cases) {
        // Forty bytes are enough to name a row. The last one holds exactly max_working_file_bytes,
        // 3 bytes of A=1 and the rest line ends, and must still be accepted.
        SCOPED_TRACE(row.file.left(40).toStdString());
        write(definitions_file_name, row.file);
        auto definitions = load_variables_and_functions(directory());
        ASSERT_TRUE(definitions.has_value()) << definitions.error().message.toStdString();
        EXPECT_EQ(describe(definitions->variables), row.variables);
        EXPECT_EQ(describe(definitions->functions), row.functions);
    }
}

struct BrokenCase {
    QByteArray file;
    QString message;
};

TEST_F(DefinitionsFile, BrokenFilesFailNamingTheFileAndLine) {
    const QString name = definitions_file_name;
    const BrokenCase cases[] = {
        {"A=1=2", messages::several_equals(name, 1)},
        {"A=1\n' c\n\nF[x]=a=b", messages::several_equals(name, 4)},
        {"A=1\r\nB=2\rC==3", messages::several_equals(name, 3)},
        {"X=ABS[3]", messages::head_without_brackets(name, 1)},
        {"A=1\nX]=[1", messages::head_without_brackets(name, 2)},
        {"F]x[=1", messages::head_without_brackets(name, 1)},
        {"A=\xFF", messages::not_utf8(name)},
        {"A=\xC3", messages::not_utf8(name)},
        {"A=\xC0\xAF", messages::not_utf8(name)},
        {"A=\xED\xA0\x80", messages::not_utf8(name)},
        {"A=1\n" + QByteArray(max_working_file_bytes, ' '), messages::file_too_large(name, 2)},
    };
    for (const BrokenCase& row : cases) {
        SCOPED_TRACE(row.file.left(40).toStdString());
        write(definitions_file_name, row.file);
        auto definitions = load_variables_and_functions(directory());
        ASSERT_FALSE(definitions.has_value());
        EXPECT_EQ(definitions.error().kind, FailureKind::definitions);
        EXPECT_EQ(definitions.error().message, row.message);
    }
}

TEST_F(DefinitionsFile, UnreadableFileFailsButPickersStillList) {
    block_with_directory(definitions_file_name);
    write(memory_file_name, "5\n");
    auto definitions = load_variables_and_functions(directory());
    ASSERT_FALSE(definitions.has_value());
    EXPECT_EQ(definitions.error().kind, FailureKind::definitions);
    EXPECT_EQ(definitions.error().message,
              u"impossible de lire le fichier VARIABLES.TXT : ce n'est pas un fichier ordinaire"_s);
    EXPECT_EQ(load_functions_from_file(directory()), built_in_heads());
    EXPECT_EQ(load_variables_from_file(directory()), QStringList{u"RM1"_s});
}

struct MemoryCase {
    const char* definitions;  // nullptr: no VARIABLES.TXT
    const char* memory;
    QStringList variables;
};

TEST_F(DefinitionsFile, FilledMemoryLinesBecomeVariables) {
    // Line n of MEMOIRE.TXT becomes RMn. Blank lines give no variable but still count, so the 6 on
    // the sixth line is RM6. A filled line wins over the RM1 of VARIABLES.TXT yet takes its place
    // in the table, ahead of the Y that uses it. A comma becomes a point as in the definitions,
    // but ^ is kept: 2^3 does not turn into 2**3.
    const MemoryCase cases[] = {
        {nullptr, "\n\n120.0\n", {u"RM3=120.0"_s}},
        {nullptr, "", {}},
        {"A=1", " 1,5 \n\n\n\n\n6\n", {u"A=1"_s, u"RM1=1.5"_s, u"RM6=6"_s}},
        {"RM1=5\nY=RM1*2", "7\n", {u"RM1=7"_s, u"Y=RM1*2"_s}},
        {"A=1", "2^3\r\xC2\xA0\r2+3", {u"A=1"_s, u"RM1=2^3"_s, u"RM3=2+3"_s}},
    };
    for (const MemoryCase& row : cases) {
        SCOPED_TRACE(row.memory);
        // Removed first so that a row without definitions cannot be loaded with those of an
        // earlier row.
        QFile::remove(path(definitions_file_name));
        if (row.definitions) write(definitions_file_name, row.definitions);
        write(memory_file_name, row.memory);
        auto definitions = load_variables_and_functions(directory());
        ASSERT_TRUE(definitions.has_value()) << definitions.error().message.toStdString();
        EXPECT_EQ(describe(definitions->variables), row.variables);
    }
}

TEST_F(DefinitionsFile, UnreadableMemoryFileFailsLoading) {
    write(memory_file_name, "1\n\xFF\n");
    auto invalid = load_variables_and_functions(directory());
    ASSERT_FALSE(invalid.has_value());
    EXPECT_EQ(invalid.error().message, messages::not_utf8(memory_file_name));

    // The file has to go first, as a directory cannot take a name already in use.
    ASSERT_TRUE(QFile::remove(path(memory_file_name)));
    block_with_directory(memory_file_name);
    auto unreadable = load_variables_and_functions(directory());
    ASSERT_FALSE(unreadable.has_value());
    EXPECT_EQ(unreadable.error().kind, FailureKind::definitions);
    EXPECT_EQ(unreadable.error().message,
              u"impossible de lire le fichier MEMOIRE.TXT : ce n'est pas un fichier ordinaire"_s);
    // The picker does not report the failure that stops the loader; it gives an empty list.
    EXPECT_TRUE(load_variables_from_file(directory()).isEmpty());
}

struct PickerCase {
    const char* file;
    QStringList functions;
    QStringList variables;
};

TEST_F(DefinitionsFile, PickerListsFollowTheFile) {
    // Here a [ anywhere in a line with an = makes it a function, and the text before the = is its
    // head. So A[x=1 lists A[x and X=ABS[3] lists X, though the loader takes the first as a
    // variable and refuses the second. Repeated names are listed once per line, not merged. ABS[x]
    // stands beside the built-in ABS[nombre], but a bare ABS replaces it. Bytes that are not UTF-8
    // empty the file's part of both lists, including the F[x] on the good line.
    const PickerCase cases[] = {
        {"A=1\nB=2", built_in_heads(), {u"A"_s, u"B"_s}},
        {"ABS[x]=x*2", with_built_in_heads({u"ABS[x]"_s}), {}},
        {"ABS=RC[4]",
         {u"ABS"_s, u"RC[nombre]"_s, u"RSP_FS[B;Rému;C;S;VA;Taux_ForfSoc;Taux_IS]"_s},
         {}},
        {"F[x]=1\nF[x]=2\nA=1\nA=2", with_built_in_heads({u"F[x]"_s, u"F[x]"_s}), {u"A"_s, u"A"_s}},
        {"A[x=1\nX=ABS[3]", with_built_in_heads({u"A[x"_s, u"X"_s}), {}},
        {"A=1=2", built_in_heads(), {u"A"_s}},
        {" ' F[x]=1\n'A=1\nsans egal[x]\n B = 2 ", built_in_heads(), {u"B"_s}},
        {"A=\xFF\nF[x]=1", built_in_heads(), {}},
    };
    for (const PickerCase& row : cases) {
        SCOPED_TRACE(row.file);
        write(definitions_file_name, row.file);
        EXPECT_EQ(load_functions_from_file(directory()), row.functions);
        EXPECT_EQ(load_variables_from_file(directory()), row.variables);
        // The same lists must come out of sources read once for both, instead of one reading of
        // the folder per list.
        const PickerEntries entries = picker_entries_from(*read_definitions_sources(directory()));
        EXPECT_EQ(entries.functions, row.functions);
        EXPECT_EQ(entries.variables, row.variables);
    }
}

// A filled memory line is listed only when it is a number literal the evaluator reads as
// it stands, once "," is read as ".".
TEST_F(DefinitionsFile, VariablePickerListsMemoryLinesThatReadAsNumbers) {
    // A leading zero is refused in a whole number such as 05, but not before a decimal part, 05.5,
    // nor when the digits are all zeros, 00. A minus sign is accepted, a plus sign is not. 2+3 is
    // left out here although the loader does make a variable of such a line.
    const struct {
        const char* line;
        bool listed;
    } cases[] = {
        {"120.0", true}, {"19", true},   {"-0.5", true}, {"1e-05", true},  {"1E+16", true},
        {"1,5", true},   {".5", true},   {"5.", true},   {"05.5", true},   {"00", true},
        {"0", true},     {" 7 ", true},  {"05", false},  {"abc", false},   {"inf", false},
        {"-inf", false}, {"nan", false}, {"2+3", false}, {"1.5.2", false}, {"-", false},
        {".", false},    {"1e", false},  {"e5", false},  {"--1", false},   {"+1", false},
        {"1 2", false},  {"٣", false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.line);
        write(memory_file_name, QByteArray(row.line) + "\n");
        EXPECT_EQ(load_variables_from_file(directory()),
                  row.listed ? QStringList{u"RM1"_s} : QStringList{});
    }
    write(memory_file_name, "\n\n120.0\nabc\n\n7\n");
    EXPECT_EQ(load_variables_from_file(directory()), (QStringList{u"RM3"_s, u"RM6"_s}));
    EXPECT_EQ(picker_entries_from(*read_definitions_sources(directory())).variables,
              (QStringList{u"RM3"_s, u"RM6"_s}));
}

}  // namespace
}  // namespace velmora
