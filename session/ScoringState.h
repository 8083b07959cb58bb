#pragma once
// Process-wide state of type scoring. The letters, scores and inconsistency figures of a scoring
// result travel in the person hand-over (gEI ... gJPDiscrep).

#include <QFile>
#include <QString>
#include <QtGlobal>
#include <array>
#include <memory>

namespace session {

// One column of answers, items 1 to 126 (index 0 unused).
using AnswerColumn = std::array<QString, 127>;

// The answer store: pass 1, pass 2 and the mismatch mark ("1" where the passes differ), items 1 to
// 126. Form M uses 1 to 93, Form G 1 to 96 and keeps the second box of item 17 as item 97.
struct AnswerStore {
    AnswerColumn pass1;
    AnswerColumn pass2;
    AnswerColumn mark;
    AnswerColumn& pass(int pass) { return pass == 2 ? pass2 : pass1; }
    void clear() { *this = AnswerStore(); }
};

struct ScoringState {
    // Which rules the raw points panel's missing-data check follows: 1 Form M, 0 Form G. Set by
    // the record window's Add and by the panel's opening.
    qint16 gRawFormKind = 0;

    // Pole points of a scoring result, pole order I, E, S, N, T, F, J, P.
    qint16 gRawI = 0;
    qint16 gRawE = 0;
    qint16 gRawS = 0;
    qint16 gRawN = 0;
    qint16 gRawT = 0;
    qint16 gRawF = 0;
    qint16 gRawJ = 0;
    qint16 gRawP = 0;
    // Word-pair points of a scoring result, pole order.
    qint16 gWPI = 0;
    qint16 gWPE = 0;
    qint16 gWPS = 0;
    qint16 gWPN = 0;
    qint16 gWPT = 0;
    qint16 gWPF = 0;
    qint16 gWPJ = 0;
    qint16 gWPP = 0;

    // 1 when an answer-sheet window has left a scoring result for the record window, which takes
    // it into its boxes when it becomes active again and sets this back to 0.
    qint16 gScored = 0;

    // The entry state the answer-sheet windows and the record window's answer panel share.
    AnswerStore gAnswers;
    qint16 gItem = 1;        // the box that takes the next keystroke (Form G: 97 is item 17's second box)
    qint16 gPass = 1;        // 1 or 2
    qint16 gItemStatus = 0;  // outcome of the last keystroke: 1 accepted, 9 refused
    // The scanner layout code: "GP", "GR" or "M"; empty until the layout dialog was confirmed.
    QString gScanForm;
    // The answer file last chosen for import; empty until one was chosen.
    QString gImportFile;
    // The scanner's file, opened read-only at the first scan and read one sheet per scan.
    QFile& scannerFile()
    {
        if (!m_scannerFile)
            m_scannerFile = std::make_unique<QFile>();
        return *m_scannerFile;
    }
    // The path it was opened from: a file opened through its descriptor has no name of its own.
    QString scannerPath;

    // The points in the record's order, E I S N T F J P.
    std::array<qint16, 8> pointsInRecordOrder() const { return {gRawE, gRawI, gRawS, gRawN, gRawT, gRawF, gRawJ, gRawP}; }
    std::array<qint16, 8> wordPairsInRecordOrder() const { return {gWPE, gWPI, gWPS, gWPN, gWPT, gWPF, gWPJ, gWPP}; }

    // Every variable back to its start-up value; the scanner's file is closed.
    void reset() { *this = ScoringState(); }

private:
    std::unique_ptr<QFile> m_scannerFile;
};

ScoringState& scoring();

}  // namespace session
