/*
 * Checks that the window's failure, mark, result and link colours are readable on a light and a
 * dark palette, that each mode draws a window of the expected lightness, and how the mode follows
 * from a stored setting. Each test runs once for every row of its `_data` function. Style and
 * palette belong to the whole application, so the start values are recorded before the first row,
 * and the tests that change them hold a guard that puts them back. Colours are taken from the live
 * widgets after formulas are evaluated through the window's own controls.
 */
#include "window/system_theme.h"
#include "window/program_colours.h"
#include "window_fixture.h"

#include "tests/platform_expectations.h"

#include <QApplication>
#include <QSettings>
#include <QStyle>

using namespace velmora;
using namespace velmora::test_support;

// The test columns carry the mode in a QVariant, which needs the type declared. The macro
// specialises a Qt template, so it stands outside every namespace and names the type in full.
Q_DECLARE_METATYPE(velmora::AppMode)

class SystemThemeTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void program_colours_read_on_the_palette_in_use_data();
    void program_colours_read_on_the_palette_in_use();
    void dark_mode_draws_a_dark_window_data();
    void dark_mode_draws_a_dark_window();
    void app_mode_is_read_from_windows_settings_only_on_windows_data();
    void app_mode_is_read_from_windows_settings_only_on_windows();

  private:
    // Taken once in initTestCase, before a test has changed the application's look; the light rows
    // compare with or start from these two.
    QPalette start_palette;
    QString start_style;
};

namespace {

constexpr double least_contrast = 4.5;

// The application's style and palette for one test, the former ones back after it.
struct LookOfTheRun {
    // The initialisers run on construction, so the guard has to be declared before the first
    // change of style or palette.
    QString former_style = QApplication::style()->name();
    QPalette former_palette = QApplication::palette();
    // Runs on an early return from a failed check too. The palette is set last, so that it stands
    // whatever the change of style did to it.
    ~LookOfTheRun() {
        QApplication::setStyle(former_style);
        QApplication::setPalette(former_palette);
    }
};

QString contrast_text(const QColor& text, const QColor& background) {
    return QStringLiteral("%1 on %2: %3:1")
        .arg(text.name(), background.name())
        .arg(contrast_ratio(text, background), 0, 'f', 2);
}

// A failed QVERIFY2 returns from this helper only: the test is marked failed, yet the caller goes
// on to its next check.
void check_contrast(const char* what, const QColor& text, const QColor& background) {
    QVERIFY2(contrast_ratio(text, background) >= least_contrast,
             qPrintable(QString::fromLatin1(what) + QStringLiteral(", ") +
                        contrast_text(text, background)));
}

// Still the colour the user knows: its hue within 20 degrees of `hue`, and vivid.
void check_hue(const char* what, const QColor& colour, int hue) {
    // Hues lie on a circle: 350 against 0 is 350 apart one way and 10 the other, and the smaller
    // counts. A grey has hue -1, close to red's 0, so the saturation bound is what turns it away.
    const int distance = std::abs(colour.hslHue() - hue);
    QVERIFY2(std::min(distance, 360 - distance) <= 20 && colour.hslSaturationF() > 0.6,
             qPrintable(QString::fromLatin1(what) + QStringLiteral(": ") + colour.name()));
}

// The text and background colours the result line paints with, once its style is applied.
std::pair<QColor, QColor> result_line_colours(const MainWindow& w) {
    QTextEdit* view = w.result.line.view;
    // A style sheet reaches the palette when the widget is polished; read earlier, the palette
    // could still hold the colours from before.
    view->ensurePolished();
    return {view->palette().color(QPalette::Text),
            view->palette().color(view->viewport()->backgroundRole())};
}

// The mean lightness of the window's picture, from 0 (black) to 1 (white).
double mean_lightness(QWidget* widget) {
    const QImage picture = widget->grab().toImage();
    double sum = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) sum += picture.pixelColor(x, y).lightnessF();
    // The product is formed in double, out of reach of int overflow. An empty picture gives 0/0, a
    // NaN, which fails both the dark and the light bound of the caller.
    return sum / (static_cast<double>(picture.width()) * picture.height());
}

}  // namespace

void SystemThemeTest::initTestCase() {
    // QTest calls this ahead of the `_data` functions, so the rows can already use the palette.
    start_palette = QApplication::palette();
    start_style = QApplication::style()->name();
}

void SystemThemeTest::program_colours_read_on_the_palette_in_use_data() {
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<bool>("dark");
    // This row needs a desktop whose own palette is light, since the test first compares the
    // window's lightness with `dark`.
    QTest::newRow("light: the palette Qt gave") << start_palette << false;
    QTest::newRow("dark") << dark_palette() << true;
}

// Red failures, yellow marks with red characters and the blue link, each at least 4.5:1
// against what it is drawn on, and the plain result as readable.
void SystemThemeTest::program_colours_read_on_the_palette_in_use() {
    QFETCH(QPalette, palette);
    QFETCH(bool, dark);
    // Declared before the window, and so destroyed after it: the former look returns once the
    // window is gone.
    LookOfTheRun look;
    QApplication::setPalette(palette);
    auto test = open_window();
    MainWindow& w = *test->window;
    // Makes sure the palette has reached the window; otherwise the contrasts below would be
    // measured on the wrong background.
    QCOMPARE(w.root->palette().color(QPalette::Window).lightnessF() < 0.5, dark);

    evaluate(w, QStringLiteral("(1"));
    const auto [failure, failure_background] = result_line_colours(w);
    check_contrast("failure", failure, failure_background);
    check_hue("failure", failure, 0);

    evaluate(w, QStringLiteral("1/0"));
    const QList<QTextEdit::ExtraSelection> marks = w.formula.editor->extraSelections();
    // Without a mark the loop would check nothing and pass.
    QVERIFY(!marks.isEmpty());
    for (const QTextEdit::ExtraSelection& mark : marks) {
        const QColor background = mark.format.background().color();
        const QColor text = mark.format.foreground().color();
        check_contrast("mark", text, background);
        // Accepts hues from 40 to 80; the text's target of 0 accepts 340 to 359 and 0 to 20.
        check_hue("mark background", background, 60);
        check_hue("mark text", text, 0);
    }

    evaluate(w, QStringLiteral("2+3"));
    // No hue is asked of a plain result, only contrast.
    const auto [result, result_background] = result_line_colours(w);
    check_contrast("result", result, result_background);

    w.link->ensurePolished();
    const QColor link = w.link->palette().color(QPalette::WindowText);
    check_contrast("link", link, w.root->palette().color(QPalette::Window));
    check_hue("link", link, 225);
}

void SystemThemeTest::dark_mode_draws_a_dark_window_data() {
    QTest::addColumn<AppMode>("mode");
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << AppMode::light << false;
    QTest::newRow("dark") << AppMode::dark << true;
}

// The dark mode takes Fusion, which draws every control with the palette; the light mode
// leaves the style and palette Qt chose.
void SystemThemeTest::dark_mode_draws_a_dark_window() {
    QFETCH(AppMode, mode);
    QFETCH(bool, dark);
    LookOfTheRun look;
    apply_app_mode(mode);
    QCOMPARE(QApplication::style()->name(), dark ? QStringLiteral("fusion") : start_style);
    if (!dark) QCOMPARE(QApplication::palette(), look.former_palette);
    auto test = open_window();
    QVERIFY(QTest::qWaitForWindowExposed(test->window->root.get()));
    const double lightness = mean_lightness(test->window->root.get());
    // The bounds leave a gap: a mean of 0.5 fails in either mode, so a half-painted window does
    // not pass.
    QVERIFY2(dark ? lightness < 0.3 : lightness > 0.7, qPrintable(QString::number(lightness)));
}

void SystemThemeTest::app_mode_is_read_from_windows_settings_only_on_windows_data() {
    QTest::addColumn<QVariant>("apps_use_light_theme");  // invalid: no such value
    QTest::addColumn<AppMode>("on_windows");
    QTest::newRow("0: dark") << QVariant(0) << AppMode::dark;
    QTest::newRow("1: light") << QVariant(1) << AppMode::light;
    // A default QVariant is invalid, so the test writes no value for this row.
    QTest::newRow("missing: light") << QVariant() << AppMode::light;
}

// Elsewhere the desktop's palette stands, even where a program wrote Windows' value.
void SystemThemeTest::app_mode_is_read_from_windows_settings_only_on_windows() {
    QFETCH(QVariant, apps_use_light_theme);
    QFETCH(AppMode, on_windows);
    QTemporaryDir elsewhere;
    // A key of the tests' own on Windows, a file in the temporary directory elsewhere, so the
    // user's real setting is neither read nor changed.
    const QString key = on_this_platform<QString>(
        QStringLiteral(R"(HKEY_CURRENT_USER\Software\Velmora\Tests\Personalize)"),
        elsewhere.filePath(QStringLiteral("personalize.ini")));
    {
        QSettings personalize(key, QSettings::NativeFormat);
        // The registry key outlives a row, so a value left there would spoil the "missing" row.
        personalize.clear();
        if (apps_use_light_theme.isValid())
            personalize.setValue(QStringLiteral("AppsUseLightTheme"), apps_use_light_theme);
        // Writes the value out now, so that status() can report a failed write before the key is
        // read back.
        personalize.sync();
        QCOMPARE(personalize.status(), QSettings::NoError);
    }
    const std::optional<AppMode> read = windows_app_mode(key);
    // Cleared before the comparison, because a failing QCOMPARE returns at once and would leave
    // the key behind.
    QSettings(key, QSettings::NativeFormat).clear();
    QCOMPARE(read, on_this_platform<std::optional<AppMode>>(on_windows, std::nullopt));
}

QTEST_MAIN(SystemThemeTest)
#include "system_theme_test.moc"
