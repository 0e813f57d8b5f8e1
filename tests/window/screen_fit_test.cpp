#include "window_fixture.h"

#include <QApplication>
#include <QScreen>

using namespace velmora;
using namespace velmora::test_support;

// Run on the default screen and, registered again, on a 1280 x 1024 screen at 100, 125, 150,
// 175 and 200 %: at twice the scale the window has only 640 x 512 logical pixels.
class ScreenFitTest : public QObject {
    Q_OBJECT

  private slots:
    void window_fits_the_available_screen();
    void no_control_covers_another_data();
    void no_control_covers_another();
};

namespace {

// Every control a user reads or clicks.
QList<QWidget*> controls(const MainWindow& w) {
    QList<QWidget*> found;
    for (QWidget* widget : w.root->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(widget) ||
                             qobject_cast<QLabel*>(widget) || qobject_cast<QComboBox*>(widget) ||
                             qobject_cast<QPlainTextEdit*>(widget) ||
                             qobject_cast<QTextEdit*>(widget);
        if (control && widget->isVisible()) found.append(widget);
    }
    return found;
}

QString name_of(const QWidget* widget) {
    const QString name = widget->accessibleName();
    if (!name.isEmpty()) return name;
    if (auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
    return QString::fromLatin1(widget->metaObject()->className());
}

// Inside the window, over no other control, and for buttons and labels wide and high
// enough for their whole text.
void check_layout(const MainWindow& w) {
    const QList<QWidget*> all = controls(w);
    QVERIFY(all.size() > 30);
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QRect place = place_in_window(w, all[i]);
        QVERIFY2(w.root->rect().contains(place), qPrintable(name_of(all[i])));
        for (qsizetype j = i + 1; j < all.size(); ++j)
            QVERIFY2(!place.intersects(place_in_window(w, all[j])),
                     qPrintable(name_of(all[i]) + QStringLiteral(" / ") + name_of(all[j])));
        const auto* label = qobject_cast<const QLabel*>(all[i]);
        const bool whole_text =
            qobject_cast<const QAbstractButton*>(all[i]) ||
            (label && !label->wordWrap() &&
             !label->accessibleDescription().startsWith(QStringLiteral("Contenu")));
        if (whole_text) {
            QVERIFY2(all[i]->width() >= all[i]->sizeHint().width(), qPrintable(name_of(all[i])));
            QVERIFY2(all[i]->height() >= all[i]->sizeHint().height(), qPrintable(name_of(all[i])));
        }
    }
}

// Until the window's size holds still. A resize comes back from the platform as an event,
// after which a row of options going over two rows asks for a new layout: on a busy machine
// a single short wait may end between the two. False when the window never showed; called as
// QVERIFY(settle(w)).
[[nodiscard]] bool settle(const MainWindow& w) {
    if (!QTest::qWaitForWindowExposed(w.root.get())) return false;
    QSize former;
    for (int round = 0; round < 20 && (round < 5 || w.root->size() != former); ++round) {
        former = w.root->size();
        QTest::qWait(30);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    return true;
}

}  // namespace

void ScreenFitTest::window_fits_the_available_screen() {
    auto test = open_window();
    MainWindow& w = *test->window;
    QVERIFY(settle(w));
    const QSize room = w.root->screen()->availableGeometry().size() - window_frame_allowance;
    QVERIFY2(w.root->width() <= room.width() && w.root->height() <= room.height(),
             qPrintable(QStringLiteral("%1x%2 on %3x%4")
                            .arg(w.root->width())
                            .arg(w.root->height())
                            .arg(room.width())
                            .arg(room.height())));
    if (room.width() >= 680 && room.height() >= 530) QCOMPARE(w.root->size(), QSize(680, 530));
    // Up to 175 % a 1280 x 1024 screen has room for the whole window, 1020 x 795 pixels at
    // 150 %: it opens at its size times the scale.
    const QScreen* screen = w.root->screen();
    if (screen->name() == QStringLiteral("1280x1024") && screen->devicePixelRatio() <= 1.75) {
        QCOMPARE(w.root->size(), QSize(680, 530));
        const QSize pixels = w.root->grab().size();
        QCOMPARE(pixels, QSize(qRound(680 * screen->devicePixelRatio()),
                               qRound(530 * screen->devicePixelRatio())));
    }
    check_layout(w);
}

void ScreenFitTest::no_control_covers_another_data() {
    QTest::addColumn<int>("point_size");  // 0: the default font
    QTest::addColumn<bool>("smallest");
    QTest::newRow("default font, first size") << 0 << false;
    QTest::newRow("default font, smallest size") << 0 << true;
    QTest::newRow("14 pt, first size") << 14 << false;
    QTest::newRow("14 pt, smallest size") << 14 << true;
}

void ScreenFitTest::no_control_covers_another() {
    QFETCH(int, point_size);
    QFETCH(bool, smallest);
    // The font of the whole run, as a user's desktop setting would give it; the window is
    // closed before the former font comes back.
    struct FontOfTheRun {
        QFont former = QApplication::font();
        explicit FontOfTheRun(int points) {
            QFont font = former;
            if (points > 0) font.setPointSize(points);
            QApplication::setFont(font);
        }
        ~FontOfTheRun() { QApplication::setFont(former); }
    } font_of_the_run(point_size);
    auto test = open_window([](const QDir& dir) {
        write_file(dir, QStringLiteral("MEMOIRE.TXT"), "123456789012345678901234567890\n");
    });
    MainWindow& w = *test->window;
    QCOMPARE(w.formula_buttons.evaluate->font().pointSize(), QApplication::font().pointSize());
    QVERIFY(settle(w));
    if (smallest) {
        w.root->resize(w.root->minimumSizeHint());
        QVERIFY(settle(w));
        QCOMPARE(w.root->size(), w.root->minimumSizeHint());
    }
    check_layout(w);
}

QTEST_MAIN(ScreenFitTest)
#include "screen_fit_test.moc"
