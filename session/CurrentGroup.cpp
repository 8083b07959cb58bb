/*
 * Holds the current group in process-wide variables and translates its form kind to and from two
 * flags. Form M and PCI share gFormM, so telling them apart takes both flags.
 */
#include "session/CurrentGroup.h"

namespace session {

qint16 gGroupID = 0;
QString gGroupName;
QString gCompanyName;
bool gFormM = false;
bool gFormPCI = false;
qint16 gBatchSize = 0;
qint16 gBatchDone = 0;

FormFlags formFlagsOf(FormKind kind)
{
    return FormFlags{kind != FormKind::G, kind == FormKind::PCI};
}

void setFormKind(FormKind kind)
{
    const FormFlags flags = formFlagsOf(kind);
    gFormM = flags.formM;
    gFormPCI = flags.formPCI;
}

FormKind currentFormKind()
{
    // gFormM is tested first, so a gFormPCI left set while gFormM is false still reads as Form G.
    if (!gFormM)
        return FormKind::G;
    return gFormPCI ? FormKind::PCI : FormKind::M;
}

void resetCurrentGroup()
{
    gGroupID = 0;
    gGroupName.clear();
    gCompanyName.clear();
    gFormM = false;
    gFormPCI = false;
    gBatchSize = 0;
    gBatchDone = 0;
}

}  // namespace session
