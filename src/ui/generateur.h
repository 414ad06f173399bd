// The main window and the generator's state that lives exactly as long as it.
#pragma once

#include "generator/randomdraw.h"
#include "generator/uvanne.h"
#include "generator/wordtables.h"
#include "journal/journalfile.h"
#include "pageopener.h"

#include <QWidget>

#include <functional>
#include <memory>

struct ControlDesign;
enum class FontRole;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class TForm1 : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm1)

public:
    // `clock` gives the time the random draws are seeded with.
    explicit TForm1(const std::function<QDateTime()> &clock = &QDateTime::currentDateTimeUtc);
    ~TForm1() override;

private:
    // Generator
    void FormCreate();
    void FormDestroy();
    void InitialiserTableaux();
    int GenererChiffre(int bound);
    QString GenererPartieTexte(int index, const WordTable &table);
    void btnGenerationClick();

    // Journal
    void btnCopierClick();
    void ecrireFichier(const QString &line);

    void btnQuitterClick();
    void btnGoClick();

    // The constructor's steps, in order.
    void setUpLook();
    void createControls();
    void setUpKeysAndTabOrder();
    void connectHandlers();
    void setUpFrame();

    void createControl(const ControlDesign &design);
    template <class Control> Control *created(const QString &name) const;
    QFont fontFor(FontRole role) const;
    // What every text in the window's own font has of room, at the window's scale.
    QList<std::pair<QString, int>> roomForTexts() const;

    // Positions and sizes are those of a 96-dpi screen, multiplied by the window's scale.
    QRect scaled(const QRect &designed) const;
    QPoint scaled(QPoint designed) const;
    QSize scaled(QSize designed) const;

    QLabel *lblTitre;
    QFrame *Bevel1;
    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QLabel *Label4;
    QLabel *Label6;
    QLabel *Label7;
    QLabel *Label8;
    QLabel *Label9;
    QPushButton *btnGeneration;
    QPlainTextEdit *Memo1;
    QPushButton *btnQuitter;
    QPushButton *btnCopier;
    QPushButton *btnGo;

    qreal m_scale = 1;
    const std::function<QDateTime()> m_clock;
    RandomDraw m_hasard;
    // In the working directory, wherever that is when a line is written.
    const JournalFile m_journal{QStringLiteral("Insultes.txt")};
    PageOpener m_pageOpener;
};

// Created by the window's creation handler, destroyed by its destruction handler.
extern std::unique_ptr<WordTable> tableau1;
extern std::unique_ptr<WordTable> tableau2;
extern std::unique_ptr<WordTable> tableau3;
extern std::unique_ptr<WordTable> tableau4;
extern std::unique_ptr<WordTable> tableau5;
extern std::unique_ptr<WordTable> tableau6;
extern std::unique_ptr<WordTable> tableau7;
extern std::unique_ptr<WordTable> tableau8;
extern std::unique_ptr<WordTable> tableau9;
extern std::unique_ptr<WordTable> tableau10;
extern std::unique_ptr<WordTable> tableau11;
extern std::unique_ptr<WordTable> tableau12;
extern std::unique_ptr<Tvanne> vanne;
