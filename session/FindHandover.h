#pragma once
// The finder hand-over: the record set the name finders (people, groups) search. Set by the
// caller before it opens a finder and cleared again once the finder has closed.

namespace db {
class RecordSet;
}

namespace session {

struct FindHandover {
    db::RecordSet* gFindRecordset = nullptr;

    void reset() { *this = FindHandover(); }
};

FindHandover& findHandover();

}  // namespace session
