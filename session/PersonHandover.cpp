/*
 * Gives access by scale number to the letters, scores and inconsistency figures of the one shared
 * hand-over record.
 */
#include "session/PersonHandover.h"

namespace session {

QString PersonHandover::letter(int scale) const
{
    // Pointers spare copying all four strings to return one. `scale` must be 0 to 3; 2 gives gTF.
    const QString* letters[] = {&gEI, &gSN, &gTF, &gJP};
    return *letters[scale];
}

qint16 PersonHandover::score(int scale) const
{
    const qint16 scores[] = {gEIScore, gSNScore, gTFScore, gJPScore};
    return scores[scale];
}

qint16 PersonHandover::discrep(int scale) const
{
    const qint16 discreps[] = {gEIDiscrep, gSNDiscrep, gTFDiscrep, gJPDiscrep};
    return discreps[scale];
}

PersonHandover& handover()
{
    static PersonHandover state;
    return state;
}

}  // namespace session
