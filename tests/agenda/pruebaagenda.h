#pragma once

// The olive crop with its example parcel database and an empty agenda; the
// parcels name the representative in DATO4, the adviser in DATO8 (tax number
// DATO9) and the holder in DATO2 and DATO11 (tax number DATO3), the farm
// notebook in DATO5.

#include "cultivoprueba.h"

class PruebaAgenda : public EntornoCultivo
{
protected:
    void SetUp() override;
};
