/*
 * Makes a slot bound with connectHandler throw, and checks that the exception becomes an error box
 * over the window, which then goes on working. The box runs inside the key press that triggers it,
 * so closeNextBox must be armed before that press; when keyClick returns, SeenBox already holds
 * what the box showed.
 */
#include "errorbox.h"
#include "support/boxwatcher.h"
#include "support/widgettestmain.h"

#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {
struct Failing : QObject
{
    // Raised before the throw, so failed calls count too.
    int calls = 0;
    void save()
    {
        ++calls;
        throw std::runtime_error("Accès au fichier refusé");
    }
};
} // namespace

class TestErrorBox : public QObject
{
    Q_OBJECT

private slots:
    void applicationName_isTheProgramName()
    {
        QCOMPARE(QApplication::applicationName(), u"tst_errorbox"_s);
    }

    void errorInHandler_showsErrorBox_andProgramGoesOn()
    {
        QWidget window;
        auto *failing = new QPushButton(u"Sauver"_s, &window);
        auto *other = new QLineEdit(&window);
        other->move(0, 40);
        Failing handler;
        connectHandler(failing, &QPushButton::clicked, &handler, &Failing::save);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        failing->setFocus();

        // The second round shows that a first failure leaves the button connected and usable.
        for (int attempt = 1; attempt <= 2; ++attempt) {
            SeenBox seen;
            closeNextBox(seen);
            QTest::keyClick(failing, Qt::Key_Space);
            QCOMPARE(handler.calls, attempt);
            QCOMPARE(seen.title, u"tst_errorbox"_s);
            // The box adds the full stop that the exception's text lacks.
            QCOMPARE(seen.text, u"Accès au fichier refusé."_s);
            QCOMPARE(seen.icon, QMessageBox::Critical);
            QCOMPARE(seen.buttons, 1);
            QCOMPARE(seen.transientFor, window.windowHandle());
            // Focus comes back some time after the box closes, and the next key press needs it.
            QTRY_COMPARE(QApplication::focusWidget(), failing);
        }

        // Ctrl+C in the box copies its message.
        SeenBox seen;
        // The key sequence must be sent while the box is open, hence from inside closeNextBox.
        closeNextBox(seen, [] {
            QTest::keySequence(QApplication::activeModalWidget(), QKeySequence::Copy);
        });
        QTest::keyClick(failing, Qt::Key_Space);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"Accès au fichier refusé."_s);

        // The loop still delivers input to the rest of the window.
        other->setFocus();
        QTest::keyClicks(other, u"ok"_s);
        QCOMPARE(other->text(), u"ok"_s);
    }
};

ALGARADIX_WIDGET_TEST_MAIN(TestErrorBox)
#include "tst_errorbox.moc"
