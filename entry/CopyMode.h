#pragma once
// Copy mode of the record window. The people mover hands one person over (gCopyPerson -1 and the
// hand-over variables) and opens the record window on the group to copy into; the window adds the
// person there as a new record, saved through that group's entry rules, and its Exit (then
// captioned "&OK") leads back to the mover for the next person.

#include "session/PersonRecord.h"

#include <vector>

namespace entry {

class CopyMode {
public:
    // Takes the handed-over person when copy mode is on. Called as the window opens: loading the
    // group's first record already writes the gender box, and with it gGender.
    void takeHandover();

    // True once, at the window's first activation, when copy mode is on: the copy runs then.
    bool startsNow();
    // The person as the new record receives it: "Copied " before the notes, dates as shown.
    const session::PersonRecord& record() const { return m_record; }
    // The fields the copy writes, in the order it writes them.
    static const std::vector<session::Field>& copiedFields();

    // Exit in copy mode: the window goes, copy mode goes on into the people mover. The window
    // never changes copy mode: the people mover, the group chooser's Cancel and the main window's
    // Data Entry end it.
    bool isOn() const;

private:
    session::PersonRecord m_record;
    bool m_taken = false;
    bool m_activated = false;
};

}  // namespace entry
