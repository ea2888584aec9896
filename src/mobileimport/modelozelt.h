#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// What the export file of the mobile data-collection app holds once read:
// the applicant (operator or VADAD group), its producers, technical staff,
// crop units, SIGPAC and pasture enclosures, and the agricultural parcels
// built from the enclosures. Texts are trimmed where the file's layout says
// so; surfaces are kept as read (double) and as the text shown.

// The applicant's header record.
struct OperadorZELT {
    bool Leido = false;          // false: the province of application was refused, nothing else was read
    QString CodProvincia;        // province of application, two digits
    QString CodCA;               // its autonomous community
    QString Provincia;           // its name
    QString Nombre, Apellido1, Apellido2;
    QString NombreCompleto;      // name, a blank, first surname, a blank, second surname
    QString CifNif, Direccion, CodigoPostal;
    QString CodProvinciaDomicilio, ProvinciaDomicilio, CodTerminoDomicilio, Municipio;
    QString Telefono, Fax, Correo;
    QString NumeroVADAD;         // "VADAD" agreement: five characters of the tax number
    QString CodEmpresaCert, EmpresaCert;
    QString CodAPI;              // "Si" or "No"; "" outside the "ZELT" mode
};

// One producer ("PRO" record, or the operator as its own producer, "K0000").
struct ProductorZELT {
    QString Clave;               // "K" + code
    QString Codigo;              // four characters as read
    QString Nombre;              // display name, unique within the file
    QString CifNif, CodProvincia, Provincia, CodTermino, Municipio, Domicilio, Telefono, Fax;
    QString NombrePila, Apellido1, Apellido2, CodigoPostal;
    QString TipoPersona;         // "F" or "J" as given; "" to take it from the tax number
    // The list's texts: display name, then the ten columns.
    QStringList Textos() const;
};

// One member of the technical staff ("SER").
struct TecnicoZELT {
    QString Clave;               // "K" + code ("K0001" for every one in crop 14)
    QString Texto;               // first surname, second surname, ", " first name
    QString Nif, Tipo, Empresa, CifEmpresa, Nombre, Apellido1, Apellido2;
    QStringList Textos() const;
};

// One enclosure ("EXP", or a pasture enclosure "PAT").
struct RecintoZELT {
    int Fila = 0;                // running number of the EXP and PAT records, from 1
    bool Pasto = false;
    QString Clave;               // "K" + Fila
    QString Productor;           // the producer's display name
    QString CodProductor;        // four characters as read
    QString NumOrden, Identificacion, Provincia, Municipio, PolParcRecinto, Subrecinto;
    double Superficie = 0;       // in the crop's unit (hectares; square metres for crops 9 and 10)
    QString TextoSuperficie;
    QString Tecnico, CodST, UHC, Especie;
    QString Codigo;              // grouping key: "K", crop index, producer, order number, SIGPAC reference
    QString CodigoParcela;
    QString Ciclo1, Ciclo2, Ciclo3;
    // Province-municipality-polygon-parcel-enclosure, from the key's 18th character.
    QString ReferenciaSIGPAC() const { return Codigo.mid(17); }
    QStringList Textos() const;
};

// One agricultural parcel: the enclosures that share a parcel code.
struct ParcelaZELT {
    QString Clave;               // "K" + the row of its first enclosure in the sorted list
    QString Productor, NumOrden, Identificacion, Provincia, Municipio, CodigoParcela;
    double Superficie = 0;       // total of its enclosures
    QString TextoSuperficie;     // the total to four decimals; "" when not above 0
    QString Tecnico, UHC, Cultivo, CodST, CodProductor;
    bool Importar = false;       // the parcel is of the open crop
    QString Ciclo1, Ciclo2, Ciclo3;
    QString NumeroCultivo;       // the crop number as text; "" when the crop is not known
    int Icono = 0;               // crop number + 1; 0 none
    QList<int> Recintos;         // positions in ModeloZELT::Recintos
    QStringList Textos() const;
};

struct ModeloZELT {
    OperadorZELT Operador;
    QList<ProductorZELT> Productores;  // sorted by display name when there are parcels
    QList<TecnicoZELT> Tecnicos;
    QMap<QString, QString> UHC;        // crop-unit names by "K" + code
    QList<RecintoZELT> Recintos;       // sorted by grouping key
    QList<ParcelaZELT> Parcelas;       // sorted by producer when there are any
    // An enclosure's crop differed from the first crop read.
    bool VariosCultivos = false;
    // Surface fields that held more than a number, one line each, for the
    // completion message.
    QStringList SuperficiesConLetras;

    // The producer or staff member of that key; nullptr when none.
    const ProductorZELT *Productor(const QString &clave) const;
    const TecnicoZELT *Tecnico(const QString &clave) const;
};
