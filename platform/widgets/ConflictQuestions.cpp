/*
 * Asks the person what to do when a save or a deletion meets a record that was changed or deleted
 * elsewhere, and turns the answer into a choice for the caller. settle() picks one of four
 * messages by two facts: whether the person was deleting, and whether the record is gone. Write
 * carries the person's action through, Drop gives it up, and Keep leaves what was typed on the
 * screen.
 */
#include "platform/widgets/ConflictQuestions.h"

#include "platform/db/RecordSetModel.h"
#include "platform/ui/Ui.h"

#include <QStringList>

namespace widgets {

using Choice = db::ConflictSettler::Choice;

QString ConflictQuestions::recordName(const db::RecordConflict& conflict)
{
    return conflict.name.isEmpty() ? QStringLiteral("This record")
                                   : QStringLiteral("The record of %1").arg(conflict.name);
}

QString ConflictQuestions::fieldLines(const db::RecordConflict& conflict)
{
    QStringList lines;
    for (const db::RecordConflict::Field& f : conflict.fields) {
        // A deletion has nothing typed to compare, so it sets the stored value against the one
        // first read. On a save only typed fields show "yours", as in "City: stored now Bonn,
        // yours Ulm". The three texts go in by one arg() call, so a "%2" inside a value is not
        // taken for a placeholder.
        if (conflict.deleting)
            lines << QStringLiteral("%1: now %2, when opened %3")
                         .arg(f.caption, db::shownValue(f.stored), db::shownValue(f.read));
        else if (f.typed)
            lines << QStringLiteral("%1: stored now %2, yours %3")
                         .arg(f.caption, db::shownValue(f.stored), db::shownValue(f.yours));
        else
            lines << QStringLiteral("%1: stored now %2, when opened %3")
                         .arg(f.caption, db::shownValue(f.stored), db::shownValue(f.read));
    }
    return lines.join(QLatin1Char('\n'));
}

Choice ConflictQuestions::settle(const db::RecordConflict& conflict)
{
    const bool deleted = conflict.kind == db::RecordConflict::Kind::Deleted;
    if (conflict.deleting) {
        if (!deleted)
            return changedOnDelete(conflict);
        // Nothing is left to decide once the record is gone: the message only informs, and the
        // deletion is dropped.
        deletedOnDelete(conflict);
        return Choice::Drop;
    }
    return deleted ? deletedOnSave(conflict) : changedOnSave(conflict);
}

Choice ConflictQuestions::changedOnSave(const db::RecordConflict& conflict)
{
    QString text = QStringLiteral("%1 was changed elsewhere since it was opened, %2, so nothing was saved. What is "
                                  "stored now:\n\n%3\n\nSave your changes over what is stored now?\nYes saves what you "
                                  "typed and keeps the rest as it is stored now; No drops your changes and shows what "
                                  "is stored.")
                       .arg(recordName(conflict), kElsewhere, fieldLines(conflict));
    // The sentence on Cancel goes with the Cancel button below; both depend on m_offerToStay, so
    // the text never names a button that is not there.
    if (m_offerToStay)
        text += QStringLiteral(" Cancel keeps them on the screen, unsaved.");
    const ui::Answer answer = ui::current().message(text, m_offerToStay ? ui::Buttons::YesNoCancel : ui::Buttons::YesNo,
                                                    ui::Icon::Question, kChangedElsewhereTitle, m_offerToStay ? 3 : 2);
    if (answer == ui::Answer::Yes)
        return Choice::Write;
    // Any answer other than Yes or No ends as Keep, so typed changes are neither written nor
    // thrown away without a clear word.
    return answer == ui::Answer::No ? Choice::Drop : Choice::Keep;
}

Choice ConflictQuestions::deletedOnSave(const db::RecordConflict& conflict)
{
    // No field lines here, as there are no stored values left to compare. Write means adding a new
    // record in this case, not saving over an old one.
    const ui::Answer answer = ui::current().message(
        QStringLiteral("%1 was deleted elsewhere since it was opened, %2, so your changes were not saved.\n\nAdd what "
                       "you typed as a new record?\nYes adds it as a new record; No throws your changes away.")
            .arg(recordName(conflict), kElsewhere),
        ui::Buttons::YesNo, ui::Icon::Question, kDeletedElsewhereTitle);
    return answer == ui::Answer::Yes ? Choice::Write : Choice::Drop;
}

Choice ConflictQuestions::changedOnDelete(const db::RecordConflict& conflict)
{
    const ui::Answer answer = ui::current().message(
        QStringLiteral("%1 was changed elsewhere since it was opened, %2, so it was not deleted. What is stored "
                       "now:\n\n%3\n\nDelete it all the same?\nYes deletes it; No keeps it and shows what is stored.")
            .arg(recordName(conflict), kElsewhere, fieldLines(conflict)),
        ui::Buttons::YesNo, ui::Icon::Question, kChangedElsewhereTitle, 2);
    // Only a plain Yes deletes; every other answer spares the record.
    return answer == ui::Answer::Yes ? Choice::Write : Choice::Drop;
}

void ConflictQuestions::deletedOnDelete(const db::RecordConflict& conflict)
{
    ui::current().message(QStringLiteral("%1 had already been deleted elsewhere, %2. It is taken off the list.")
                              .arg(recordName(conflict), kElsewhere),
                          ui::Buttons::Ok, ui::Icon::Exclamation, kDeletedElsewhereTitle);
}

}  // namespace widgets
