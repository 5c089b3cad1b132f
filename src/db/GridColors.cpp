/*
 * Fills a grid's colours from the operator's settings, using fixed greys and the edition's row
 * frame colour for the rest.
 */
#include "db/GridColors.h"

namespace rendo {

TGridColors GridColors(const TSysDefRec& settings, int mode, bool partnerEdition) {
    TGridColors c;
    c.fixedBackColor = settings.ColHeaderColor;
    c.fixedBorderColor = kGridLineGrey;
    c.backColor = settings.ClientColor;
    c.oddRowBackColor = settings.ClientColor;
    c.focusBorderColor = settings.ActiveColor;
    c.borderColor = kGridLineGrey;
    c.thruBorderColor = partnerEdition ? kThruBorderPartner : kThruBorderGreen;
    c.disabledColor = kGridLineGrey;
    c.voidAreaColor = kSysColorGrayText;
    // Mode 0, 2 or any value other than 1 alternates ClientColor1 and ClientColor2 over the rows.
    if (mode != 1) {
        c.backColor = settings.ClientColor1;
        c.oddRowBackColor = settings.ClientColor2;
    }
    return c;
}

}  // namespace rendo
