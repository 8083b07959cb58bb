#include "scoring/AnswerSheetEntry.h"

#include "platform/ui/Ui.h"
#include "session/PersonHandover.h"
#include "session/ScoringState.h"
#include "session/Settings.h"

namespace scoring {

namespace {

session::ScoringState& state() { return session::scoring(); }

}  // namespace

QString mismatchPrompt(int item)
{
    return QStringLiteral("Please Type the Correct Answer for Question ") + session::encodeSettingNumber(qint16(item))
           + QStringLiteral(": ");
}

void handBackResult(const ScoringResult& r, const QString& gender)
{
    session::PersonHandover& h = session::handover();
    session::ScoringState& st = session::scoring();
    QString* letters[] = {&h.gEI, &h.gSN, &h.gTF, &h.gJP};
    qint16* scores[] = {&h.gEIScore, &h.gSNScore, &h.gTFScore, &h.gJPScore};
    qint16* figures[] = {&h.gEIDiscrep, &h.gSNDiscrep, &h.gTFDiscrep, &h.gJPDiscrep};
    for (int s = 0; s < 4; ++s) {
        *letters[s] = r.letters[std::size_t(s)];
        *scores[s] = r.scores[std::size_t(s)];
        *figures[s] = r.inconsistencies[std::size_t(s)];
    }
    // Pole order I, E, S, N, T, F, J, P.
    qint16* points[] = {&st.gRawI, &st.gRawE, &st.gRawS, &st.gRawN, &st.gRawT, &st.gRawF, &st.gRawJ, &st.gRawP};
    qint16* pairs[] = {&st.gWPI, &st.gWPE, &st.gWPS, &st.gWPN, &st.gWPT, &st.gWPF, &st.gWPJ, &st.gWPP};
    for (int p = 0; p < 8; ++p) {
        *points[p] = r.polePoints[std::size_t(p)];
        *pairs[p] = r.wordPairPoints[std::size_t(p)];
    }
    h.gGender = gender;
    st.gScored = 1;
}

bool AnswerSheetEntry::accepts(FormKind form, int item, const QString& text)
{
    if (text == QLatin1String("a") || text == QLatin1String("b") || text == QLatin1String(" "))
        return true;
    if (form != FormKind::G || text != QLatin1String("c"))
        return false;
    switch (item) {
    case 14: case 17: case 78: case 81: case 93: case 97: return true;
    default: return false;
    }
}

int AnswerSheetEntry::nextItem(FormKind form, int item)
{
    if (form == FormKind::G) {
        if (item == 17)
            return 97;
        if (item == 97)
            return 18;
    }
    return item + 1;
}

void AnswerSheetEntry::beep() { ui::current().beep(); }

void AnswerSheetEntry::load(const QString& recordGender)
{
    // Form M: the man's option for a record's "M", the woman's for anything else. Form G asks for
    // a choice and scores none before it; gGender is left as the record's gender box set it, which
    // the record's checks read.
    if (form() == FormKind::G)
        m_view.setGender(GenderChoice::None);
    else
        m_view.setGender(recordGender == QLatin1String("M") ? GenderChoice::Male : GenderChoice::Female);
    state().gAnswers.clear();
    state().gItem = 1;
    state().gPass = 1;
    m_view.setButtonEnabled(AnswerSheetView::Button::NextPass, true);
    m_view.setDefaultButton(AnswerSheetView::Button::NextPass);
    m_view.enableBox(1);
}

void AnswerSheetEntry::boxFocused(int item)
{
    if (m_kind != SheetKind::FormMPanel)
        state().gItem = qint16(item);
}

void AnswerSheetEntry::boxTyped(int typedItem)
{
    // Whatever box was typed into is the one the keystroke belongs to, also on the panel, where
    // getting the focus does not make a box current.
    state().gItem = qint16(typedItem);
    state().gItemStatus = 9;
    // Box 97 (item 17's second box) is a box of Form G like any other.
    if (state().gItem > boxCount())
        state().gItem = qint16(boxCount());
    if (state().gItem < 1)
        state().gItem = 1;
    const int item = state().gItem;

    m_view.setBoxColour(item, item % 2 ? QColor(192, 0, 0) : QColor(0, 0, 192));
    QString text = m_view.boxText(item).toLower();
    if (text != m_view.boxText(item))
        m_view.setBoxText(item, text);
    if (form() == FormKind::G && item == 17)
        beep();

    const bool accepted = accepts(form(), item, text);
    if (accepted) {
        state().gItemStatus = 1;
    } else if (!text.isEmpty()) {
        beep();
        text.clear();
        m_view.setBoxText(item, text);
        m_view.focusBox(item);
        beep();
    }
    state().gAnswers.pass(state().gPass)[std::size_t(item)] = text;

    // The last item ends the pass whatever became of its answer, a refused or emptied one too.
    using Button = AnswerSheetView::Button;
    if (item == lastItem()) {
        beep();
        if (state().gPass == 1) {
            m_view.focusFemale();
            m_view.setDefaultButton(Button::NextPass);
        } else if (text == QLatin1String("a") || text == QLatin1String("b")) {
            m_view.focusButton(Button::Done);
            m_view.setDefaultButton(Button::Done);
        }
        return;
    }
    if (!accepted)
        return;
    state().gItem = qint16(nextItem(form(), item));
    m_view.enableBox(state().gItem);
    m_view.focusBox(state().gItem);
    m_view.setBoxText(state().gItem, state().gAnswers.pass(state().gPass)[std::size_t(state().gItem)]);
}

void AnswerSheetEntry::nextPass()
{
    using Button = AnswerSheetView::Button;
    m_view.setButtonEnabled(Button::Done, true);
    state().gPass = 2;
    state().gItem = 1;
    m_view.setButtonEnabled(Button::NextPass, false);
    m_view.enableBox(1);
    m_view.focusBox(1);
    m_view.setBoxText(1, QString());
    state().gAnswers.pass2[1].clear();
    m_view.setDefaultButton(Button::Done);
}

void AnswerSheetEntry::settle()
{
    session::AnswerStore& answers = state().gAnswers;
    for (int item = 1; item <= boxCount(); ++item) {
        const std::size_t i = std::size_t(item);
        answers.mark[i] = answers.pass1[i] == answers.pass2[i] ? QString() : QStringLiteral("1");
    }
    for (int item = 1; item <= boxCount(); ++item) {
        if (state().gAnswers.mark[std::size_t(item)].isEmpty())
            continue;
        QString reply = ui::current().input(mismatchPrompt(item), QStringLiteral("Scoring Mismatch!")).toLower();
        // Form M insists on a or b; the Form G window takes any reply, an empty one too.
        if (form() == FormKind::M) {
            while (reply != QLatin1String("a") && reply != QLatin1String("b")) {
                ui::current().message(QStringLiteral("Must be A or B"));
                reply = ui::current().input(mismatchPrompt(item), QStringLiteral("Scoring Mismatch!")).toLower();
            }
        }
        state().gAnswers.pass1[std::size_t(item)] = reply;
        state().gAnswers.pass2[std::size_t(item)] = reply;
        m_view.setBoxText(item, reply);
        state().gAnswers.mark[std::size_t(item)].clear();
    }
}

AnswerSheetEntry::Outcome AnswerSheetEntry::scoreIt()
{
    // Without a valid key nothing can be scored, so nothing is asked either.
    const std::optional<AnswerKey> key = keyForScoring(form());
    if (!key)
        return Outcome::Stay;

    if (state().gPass == 1) {
        if (ui::current().message(QStringLiteral("You have only done one pass.  Continue?"), ui::Buttons::YesNo,
                                  ui::Icon::None, QStringLiteral("The Korvaning RaduRer"))
            != ui::Answer::Yes)
            return Outcome::Stay;
    } else {
        settle();
    }

    if (form() == FormKind::G && m_view.gender() == GenderChoice::None) {
        ui::current().message(QStringLiteral("Must have a gender!"), ui::Buttons::Ok, ui::Icon::Critical,
                              QStringLiteral("Gender Alert!"));
        return Outcome::Stay;
    }

    const qint16 passBefore = state().gPass;
    state().gPass = 1;
    if (state().gItem >= 1 && state().gItem <= boxCount()) {
        const QString current = m_view.boxText(state().gItem);
        if (m_kind != SheetKind::FormMPanel || !current.isEmpty())
            state().gAnswers.pass1[std::size_t(state().gItem)] = current;
    }
    if (!ConfirmFewItems(form(), CountEnteredItems(form(), state().gAnswers.pass1))) {
        // Going back: the windows go on in the pass the operator was in, the panel in pass 1.
        if (m_kind != SheetKind::FormMPanel)
            state().gPass = passBefore;
        return Outcome::Stay;
    }

    const PoleCounts counts = CountPolePoints(*key, state().gAnswers.pass1, m_view.gender() == GenderChoice::Male);
    m_result = ConvertPolePoints(form(), counts.points, counts.wordPairs);
    return Outcome::Scored;
}

QString AnswerSheetEntry::gender() const
{
    return m_view.gender() == GenderChoice::Male ? QStringLiteral("M") : QStringLiteral("F");
}

}  // namespace scoring
