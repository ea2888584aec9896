#pragma once

#include <QString>

// One integrated-production use of an active substance, as the register
// P_PROD_PI gives it. Every text stays empty when its column is Null.
class clPMAenPI
{
public:
    QString AgentePI;   // target agent
    QString RestAgent;  // restriction on the agent; empty when the register says "-"
    QString RestrMA;    // restriction on the active substance
    QString AProvis;    // "AP" marks a provisional authorisation
    QString CodRestr;   // restriction code
};
