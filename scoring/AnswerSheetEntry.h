#pragma once
// Typing a paper answer sheet twice and scoring it: the rules behind the Form M and Form G
// answer-sheet windows and the record window's answer panel, without their widgets. A window
// implements AnswerSheetView over its boxes and buttons and passes its events on to
// AnswerSheetEntry; tests implement the view over a table of texts.

#include "scoring/AnswerKeys.h"

#include <QColor>
#include <QString>

namespace scoring {

// The answer store and the entry state the windows share (gAnswers, gItem, gPass, gItemStatus)
// are members of session::scoring().
using AnswerStore = session::AnswerStore;

enum class SheetKind {
    FormMWindow,  // frmScoringM, items 1 to 93
    FormGWindow,  // frmScoring2, items 1 to 96 and box 97
    FormMPanel,   // the record window's answer panel, items 1 to 93
};

enum class GenderChoice { None, Female, Male };

class AnswerSheetView {
public:
    enum class Button { NextPass, Done };
    virtual ~AnswerSheetView() = default;

    virtual QString boxText(int item) const = 0;
    // Sets a box's text without running the entry step again.
    virtual void setBoxText(int item, const QString& text) = 0;
    virtual void setBoxColour(int item, const QColor& colour) = 0;
    virtual void enableBox(int item) = 0;
    virtual void focusBox(int item) = 0;
    virtual void focusFemale() = 0;
    virtual void focusButton(Button button) = 0;
    virtual void setDefaultButton(Button button) = 0;
    virtual void setButtonEnabled(Button button, bool enabled) = 0;
    virtual GenderChoice gender() const = 0;
    virtual void setGender(GenderChoice choice) = 0;
};

class AnswerSheetEntry {
public:
    AnswerSheetEntry(SheetKind kind, AnswerSheetView& view) : m_kind(kind), m_view(view) {}

    FormKind form() const { return m_kind == SheetKind::FormGWindow ? FormKind::G : FormKind::M; }
    // The last item of the sheet (93 or 96) and its number of boxes (93 or 97).
    int lastItem() const { return form() == FormKind::G ? 96 : 93; }
    int boxCount() const { return form() == FormKind::G ? 97 : 93; }

    // Whether a lower-case text is an answer of the item: "a", "b" or a blank; Form G also takes
    // "c" on items 14, 17, 78, 81, 93 and the second box of item 17.
    static bool accepts(FormKind form, int item, const QString& text);
    // The box after `item`: the next number; on Form G 17 leads to 97 and 97 to 18.
    static int nextItem(FormKind form, int item);

    // The windows' opening: an empty store, pass 1, item 1, Next Pass offered. Form M chooses "&M"
    // for a record's gender "M" and "&F" for any other; Form G chooses neither.
    void load(const QString& recordGender);
    // A box got the focus (the windows; the panel has no such rule): it becomes the current item.
    void boxFocused(int item);
    // The text of a box was typed: it becomes the current item, and the entry step runs.
    void boxTyped(int item);
    void nextPass();

    enum class Outcome { Stay, Scored };
    // Score It!: the one-pass question, settling the passes, the gender (Form G), the missing-items
    // question, then counting and converting. Scored: `result()` and `gender()` hold what to hand
    // back. Without a valid key of the form it says so and stays.
    Outcome scoreIt();
    const ScoringResult& result() const { return m_result; }
    // "M" when the man's option is chosen, otherwise "F" (also when neither is).
    QString gender() const;

private:
    void settle();
    void beep();

    SheetKind m_kind;
    AnswerSheetView& m_view;
    ScoringResult m_result;
};

// Leaves a result for the record window: the Scoring result variables, gGender and gScored = 1.
void handBackResult(const ScoringResult& result, const QString& gender);

// The prompt of the mismatch question: the item number with the blank a number that is not
// negative gets, so two blanks stand before it.
QString mismatchPrompt(int item);

}  // namespace scoring
