/*
 * Holds the program's JSON reading and string writing against Qt's own. Request lines go through
 * read_usual_request, which may decline a line by giving nothing, and through read_json_request,
 * which must answer for every line; both are compared with read_request_with_qt. A further test
 * pins the fields to literal values, so that the comparison does not rest on Qt alone, and the
 * last compares append_json_string with what QJsonDocument writes.
 */
#include "app/eval_json.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <string>

using namespace Qt::StringLiterals;

namespace {

using velmora::JsonRequest;
using velmora::RequestField;
using Kind = RequestField::Kind;

// The request lines scripts write, which are read in one pass, and lines of every other
// shape, left to QJsonDocument: either way the reading is QJsonDocument's.
TEST(JsonRequests, UsualShapesAreReadInOnePassAsQtReadsThem) {
    // `usual` tells whether the one-pass reader must answer, not whether the request is
    // acceptable: a text given for two_decimals is still usual, since only its kind is recorded. A
    // repeated unknown name is usual, a repeated formula is not. The row ending in a NUL gives its
    // length, 17 characters and the NUL, because a std::string made from the bare literal would
    // stop before it.
    const struct {
        std::string line;
        bool usual;
    } cases[] = {
        {R"({"formula":"2+3"})", true},
        {R"(  { "formula" : "2+3" , "logging" : false , "two_decimals" : true }  )", true},
        {"\t{\"formula\":\"2+3\",\r\n\"thousand_separator\":false}\r", true},
        {R"({"formula":"Calcul_TTC[100;TxTVA_TN]","unknown":"x","other":null})", true},
        {R"({"formula":"a\"b\\c\/d\b\f\n\r\t","logging":null})", true},
        {R"({"formula":"\u00e9\u20AC\u0000x"})", true},
        {"{\"formula\":\"1\xC2\xA0"
         "234,5\xE2\x80\xAF€😀\"}",
         true},
        {R"({"formula":"2","two_decimals":"true"})", true},
        {R"({"formula":"2","unknown":"1","unknown":"2"})", true},
        {R"({})", true},
        {R"({"":""})", true},
        {R"({"formula":3})", false},
        {R"({"formula":"2","x":[1,{"a":2}]})", false},
        {R"({"formula":"2","x":{}})", false},
        {R"({"formula":"1","formula":"2"})", false},
        {R"({"\u0066ormula":"2+3"})", false},
        {R"({"formula":"\ud83d\ude00"})", false},
        {R"({"formula":"\ud800"})", false},
        {R"({"formula":"\uFFFF"})", false},
        {R"({"formula":"\x"})", false},
        {R"({"formula":"\u12g4"})", false},
        {"{\"formula\":\"a\tb\"}", false},
        {"{\"formula\":\"\xEF\xBF\xBF\"}", false},
        {"{\"formula\":\"\xC3\"}", false},
        {"{\"formula\":\"\xC0\xAF\"}", false},
        {"{\"formula\":\"\xED\xA0\x80\"}", false},
        {"{\"formula\":\"\xF4\x90\x80\x80\"}", false},
        {"{\"fo\xC3\xA9\":\"1\"}", false},
        {"\xEF\xBB\xBF{\"formula\":\"2+3\"}", false},
        {R"({"formula":"2+3"} x)", false},
        {R"({"formula":"2+3",})", false},
        {R"({"formula":"2+3" "logging":false})", false},
        {R"({"formula":"2+3","logging":tru})", false},
        {R"({"formula":"2+3","logging":falsey})", false},
        {R"({"formula":"2+3")", false},
        {std::string("{\"formula\":\"2+3\"}\0", 18), false},
        {R"([{"formula":"2+3"}])", false},
        {"not json", false},
        {"", false},
    };
    for (const auto& [line, usual] : cases) {
        SCOPED_TRACE(line);
        const std::optional<velmora::RequestReading> read = velmora::read_usual_request(line);
        // Checked both ways: a usual line that is declined would still be read correctly below, so
        // only this shows that the quick path was lost.
        EXPECT_EQ(read.has_value(), usual);
        if (read) {
            EXPECT_EQ(*read, velmora::read_request_with_qt(line));
        }
        EXPECT_EQ(velmora::read_json_request(line), velmora::read_request_with_qt(line));
    }
}

// A value of the wrong kind does not make the reading fail: two_decimals comes back as a string
// and a name not given as absent, which leaves the judgement to the caller. Only a line that is no
// object, such as [], gives no reading.
TEST(JsonRequests, NamesGiveTheirValues) {
    const velmora::RequestReading read = velmora::read_json_request(
        R"({"logging":false,"formula":"a\u00e9\"","two_decimals":"x","other":true})");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->formula, (RequestField{Kind::string, u"aé\""_s, false}));
    EXPECT_EQ(read->two_decimals.kind, Kind::string);
    EXPECT_EQ(read->thousand_separator.kind, Kind::absent);
    EXPECT_EQ(read->logging, (RequestField{Kind::boolean, {}, false}));
    EXPECT_FALSE(velmora::read_json_request("[]"));
}

// Every kind of character, and every unpaired or misordered surrogate, is written as
// QJsonDocument writes it.
TEST(JsonAnswers, StringsAreWrittenAsQtWritesThem) {
    // Unpaired surrogates are put together from single QChar values, alone, reversed, at the very
    // end and before an ordinary letter, so that the writer meets each with and without a
    // following character.
    const QString cases[] = {
        u""_s,
        u"Résultat : 1 234,5"_s,
        u"Erreur : nom inconnu : « x »"_s,
        u"quote \" backslash \\ slash / del \x7f"_s,
        QString::fromUtf16(u"\x01\x08\x09\x0a\x0c\x0d\x1f end"),
        QString(QChar(u'\0')) + u"nul"_s,
        u"€ 日本 \u00a0\u202f"_s,
        u"😀 pair"_s,
        QString::fromUtf16(u"\xfdd0 \xfffe \xffff noncharacters"),
        QString(QChar(0xD800)) + u" lone high"_s,
        u"lone low "_s + QChar(0xDC00),
        QString(QChar(0xDC00)) + QChar(0xD800) + u" misordered"_s,
        QString(QChar(0xD83D)),
        u"high then text "_s + QChar(0xD83D) + u"x"_s,
    };
    for (const QString& text : cases) {
        SCOPED_TRACE(text.toStdString());
        // A QJsonDocument holds an array or an object at its top, so the text is wrapped in an
        // array and the brackets cut off again: x gives ["x"], 5 bytes, of which the 3 from index
        // 1 are kept.
        const QByteArray qt = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
        std::string written;
        velmora::append_json_string(written, text);
        EXPECT_EQ(written, qt.mid(1, qt.size() - 2).toStdString());
    }
}

}  // namespace
