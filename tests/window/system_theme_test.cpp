#include "window/system_theme.h"
#include "window/focus_frame.h"
#include "window/program_colours.h"
#include "window_fixture.h"

#include <QApplication>
#include <QStyle>
#include <QStyleHints>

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
    void palettes_are_readable_or_not_data();
    void palettes_are_readable_or_not();
    void follows_the_mode_the_user_switches_to();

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

// The contrast of each text of `palette` with its background, for the log (Qt 6.8 and later).
[[maybe_unused]] QString contrasts(const QPalette& palette) {
    const struct {
        const char* name;
        QPalette::ColorRole text, background;
    } pairs[] = {
        {"window text", QPalette::WindowText, QPalette::Window},
        {"text", QPalette::Text, QPalette::Base},
        {"button", QPalette::ButtonText, QPalette::Button},
        {"selection", QPalette::HighlightedText, QPalette::Highlight},
        {"link", QPalette::Link, QPalette::Base},
        {"tooltip", QPalette::ToolTipText, QPalette::ToolTipBase},
    };
    QStringList measured;
    for (const auto& pair : pairs)
        measured << QString::fromLatin1(pair.name) + QStringLiteral(" ") +
                        contrast_text(palette.color(pair.text), palette.color(pair.background));
    return measured.join(QStringLiteral(", "));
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
    QTest::addColumn<QPalette>("opened_with");
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<bool>("dark");
    QTest::newRow("light: the palette Qt gave") << start_palette << start_palette << false;
    QTest::newRow("dark") << dark_palette() << dark_palette() << true;
    QTest::newRow("switched to dark while open") << start_palette << dark_palette() << true;
    QTest::newRow("switched to light while open") << dark_palette() << start_palette << false;
}

// Red failures, yellow marks with red characters and the blue link, each at least 4.5:1
// against what it is drawn on, and the plain result as readable; the formula box framed in
// the palette's mid colour. The palette may change while the window is open, as when the
// user switches the system between its light and dark modes.
void SystemThemeTest::program_colours_read_on_the_palette_in_use() {
    QFETCH(QPalette, opened_with);
    QFETCH(QPalette, palette);
    QFETCH(bool, dark);
    LookOfTheRun look;
    QApplication::setPalette(opened_with);
    auto test = open_window();
    MainWindow& w = *test->window;
    QVERIFY(QTest::qWaitForWindowExposed(w.root.get()));
    QApplication::setPalette(palette);
    // The window hears of the application's palette through an event.
    QTRY_COMPARE(w.root->palette().color(QPalette::Window).lightnessF() < 0.5, dark);
    const QImage box = w.formula.editor->grab().toImage();
    QCOMPARE(box.pixelColor(0, box.height() / 2), w.formula.editor->hasFocus()
                                                      ? focus_frame_colour(w.root->palette())
                                                      : w.root->palette().color(QPalette::Mid));

    evaluate(w, QStringLiteral("(1"));
    const auto [failure, failure_background] = result_line_colours(w);
    check_contrast("failure", failure, failure_background);
    check_hue("failure", failure, 0);

    evaluate(w, QStringLiteral("1/0"));
    const QList<QTextEdit::ExtraSelection> marks = w.formula.editor->extraSelections();
    QVERIFY(!marks.isEmpty());
    for (const QTextEdit::ExtraSelection& mark : marks) {
        const QColor background = mark.format.background().color();
        const QColor text = mark.format.foreground().color();
        check_contrast("mark", text, background);
        check_hue("mark background", background, 60);
        check_hue("mark text", text, 0);
    }

    evaluate(w, QStringLiteral("2+3"));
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
    if (start_style == QStringLiteral("windows11"))
        QSKIP("Windows 11's style follows the system's mode itself, whatever the program asks");
    LookOfTheRun look;
    apply_app_mode(mode);
    QCOMPARE(QApplication::style()->name(), dark ? QStringLiteral("fusion") : start_style);
    if (!dark) QCOMPARE(QApplication::palette(), look.former_palette);
    auto test = open_window();
    QVERIFY(QTest::qWaitForWindowExposed(test->window->root.get()));
    const double lightness = mean_lightness(test->window->root.get());
    QVERIFY2(dark ? lightness < 0.3 : lightness > 0.7, qPrintable(QString::number(lightness)));
}

void SystemThemeTest::palettes_are_readable_or_not_data() {
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<bool>("readable");
    QTest::newRow("the program's dark palette") << dark_palette() << true;
    QPalette grey_on_grey = dark_palette();
    grey_on_grey.setColor(QPalette::Text, QColor(0x60, 0x60, 0x60));
    QTest::newRow("grey text on a dark box") << grey_on_grey << false;
    QPalette pale_selection = dark_palette();
    pale_selection.setColor(QPalette::Highlight, QColor(0x99, 0xcc, 0xff));
    QTest::newRow("white on a pale selection") << pale_selection << false;
    QPalette dim_link = dark_palette();
    dim_link.setColor(QPalette::Link, QColor(0x00, 0x33, 0x99));
    QTest::newRow("dark blue link on dark") << dim_link << false;
}

void SystemThemeTest::palettes_are_readable_or_not() {
    QFETCH(QPalette, palette);
    QFETCH(bool, readable);
    QCOMPARE(palette_readable(palette), readable);
}

// The user switches the system to dark and back while the window is open: the window follows
// at once. Qt can be asked to switch from 6.8 on, on the platforms that let a program choose
// its scheme (Windows, and so Wine; not the offscreen platform).
void SystemThemeTest::follows_the_mode_the_user_switches_to() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    LookOfTheRun look;
    QStyleHints* hints = QGuiApplication::styleHints();
    follow_desktop_app_mode();
    auto test = open_window();
    QWidget* root = test->window->root.get();
    QVERIFY(QTest::qWaitForWindowExposed(root));
    const double light = mean_lightness(root);
    hints->setColorScheme(Qt::ColorScheme::Dark);
    if (hints->colorScheme() != Qt::ColorScheme::Dark) {
        hints->unsetColorScheme();
        QSKIP("this Qt platform cannot switch the colour scheme");
    }
    QTRY_COMPARE(desktop_app_mode(), AppMode::dark);
    if (QApplication::style()->name() == QStringLiteral("windows11")) {
        qInfo("Windows 11's style draws the dark mode itself");
    } else {
        QTRY_COMPARE(QApplication::style()->name(), QStringLiteral("fusion"));
        QVERIFY(palette_readable(QApplication::palette()));
        const bool programs = QApplication::palette() == dark_palette();
        // The system's dark palette as measured, whichever was taken.
        QApplication::setPalette(QPalette());
        const QPalette system = QApplication::palette();
        QCOMPARE(palette_readable(system), !programs);
        apply_app_mode(AppMode::dark);
        qInfo("system's dark palette: %s; taken: %s", qPrintable(contrasts(system)),
              programs ? "the program's" : "the system's");
    }
    QTRY_VERIFY2(mean_lightness(root) < 0.3, qPrintable(QString::number(mean_lightness(root))));

    hints->setColorScheme(Qt::ColorScheme::Light);
    QTRY_COMPARE(desktop_app_mode(), AppMode::light);
    QTRY_COMPARE(QApplication::style()->name(), start_style);
    // Drawn as before the switch, the controls with style sheets too.
    QTRY_VERIFY2(std::abs(mean_lightness(root) - light) < 0.01,
                 qPrintable(QStringLiteral("%1, before %2").arg(mean_lightness(root)).arg(light)));
    hints->unsetColorScheme();
#else
    QSKIP("Qt before 6.8 cannot be asked to switch the colour scheme");
#endif
}

QTEST_MAIN(SystemThemeTest)
#include "system_theme_test.moc"
