#include "session/CurrentGroup.h"

qint16 gGroupID = 0;
QString gGroupName;
QString gCompanyName;
bool gFormM = false;
bool gFormPCI = false;
qint16 gBatchSize = 0;
qint16 gBatchDone = 0;

FormFlags formFlagsOf(mbti::FormKind kind)
{
    return FormFlags{kind != mbti::FormKind::G, kind == mbti::FormKind::PCI};
}

void setFormKind(mbti::FormKind kind)
{
    const FormFlags flags = formFlagsOf(kind);
    gFormM = flags.formM;
    gFormPCI = flags.formPCI;
}

mbti::FormKind currentFormKind()
{
    if (!gFormM)
        return mbti::FormKind::G;
    return gFormPCI ? mbti::FormKind::PCI : mbti::FormKind::M;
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
