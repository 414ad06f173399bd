// The window on a screen of 120 or 144 dpi, or at 2x or 1.5x: one ctest case per screen, each
// described by a file of the offscreen platform's. Everything grows by one factor, the text box's
// font with the rest, and the window's icon comes in the screen's pixels.
#include "support/widgettestmain.h"
#include "support/windowcontrols.h"

#include "ui/generateur.h"
#include "ui/windowdesign.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

class TestScaledWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<TForm1> form;
    QTemporaryDir workDir;
    qreal factor = 0;

    int scaled(int designed) const { return qRound(designed * factor); }
    QRect scaledRect(const QRect &designed) const
    {
        return {scaled(designed.x()), scaled(designed.y()), scaled(designed.width()),
                scaled(designed.height())};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QDir::setCurrent(workDir.path()));
        // MS Sans Serif's strikes of 16 and 20 pixels set the factor at 120 and 144 dpi; at 2x
        // the window system doubles every pixel itself.
        const QHash<QString, qreal> factors{
            {u"120dpi"_s, 16.0 / 13}, {u"144dpi"_s, 20.0 / 13}, {u"2x"_s, 1}, {u"1.5x"_s, 1}};
        const QString screen = QGuiApplication::primaryScreen()->name();
        QVERIFY2(factors.contains(screen), qPrintable(screen));
        factor = factors[screen];
        form = std::make_unique<TForm1>();
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }

    void cleanupTestCase() { form.reset(); }

    void layout_andFonts_growByOneFactor()
    {
        QCOMPARE(form->size(), QSize(scaled(506), scaled(376)));
        QCOMPARE(controlOf(*form, u"Memo1"_s)->geometry(),
                 QRect(scaled(16), scaled(200), scaled(473), scaled(137)));
        QCOMPARE(controlOf(*form, u"btnQuitter"_s)->geometry(),
                 QRect(scaled(384), scaled(344), scaled(75), scaled(25)));
        QCOMPARE(controlOf(*form, u"Label3"_s)->pos(), QPoint(scaled(24), scaled(96)));

        controlOf<QPushButton>(*form, u"btnGeneration"_s)->click();
        QCOMPARE(controlOf(*form, u"Memo1"_s)->font().pixelSize(), scaled(15));
        QCOMPARE(controlOf(*form, u"lblTitre"_s)->font().pixelSize(), scaled(20));
    }

    // Labels size themselves to their text; every other control takes its designed size too.
    void everyControl_growsByTheFactor()
    {
        for (const ControlDesign &design : windowDesign()) {
            const QRect geometry = controlOf(*form, design.name)->geometry();
            const QRect expected = scaledRect(design.geometry);
            QVERIFY2(design.kind == ControlKind::Label ? geometry.topLeft() == expected.topLeft()
                                                       : geometry == expected,
                     qPrintable(design.name));
        }
    }

    // Whatever the scale, the taglines stay inside the bevel and each caption inside its button.
    void everyText_fitsItsFrame()
    {
        const QRect bevel = controlOf(*form, u"Bevel1"_s)->geometry();
        for (const ControlDesign &design : windowDesign()) {
            QWidget *control = controlOf(*form, design.name);
            if (design.kind == ControlKind::Label && bevel.contains(scaledRect(design.geometry)))
                QVERIFY2(bevel.contains(control->geometry()), qPrintable(design.name));
            if (auto *button = qobject_cast<QPushButton *>(control)) {
                const QString caption = button->text().remove(u'&');
                QVERIFY2(button->fontMetrics().horizontalAdvance(caption) < button->width(),
                         qPrintable(design.name));
            }
        }
    }

    // The task bar and the window's title bar draw it from images of their own pixel size.
    void windowIcon_comesInTheScreensPixels()
    {
        const qreal ratio = form->devicePixelRatio();
        const QList<QSize> sizes = form->windowIcon().availableSizes();
        for (const int shown : {16, 32, 48}) {
            QVERIFY2(std::any_of(sizes.begin(), sizes.end(),
                                 [&](QSize size) { return size.width() >= shown * ratio; }),
                     qPrintable(u"no icon for %1 px at %2x"_s.arg(shown).arg(ratio)));
        }
    }
};

ALGARADIX_WIDGET_TEST_MAIN(TestScaledWindow)
#include "tst_scaledwindow.moc"
