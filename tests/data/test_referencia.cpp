// Validator of the crop reference databases, the empty crop databases, the
// examples and the climate and combined-database templates.

#include "core/listamemoria.h"
#include "bdprueba_comun.h"
#include "entornoprueba.h"

#include "core/basesdatos.h"
#include "core/bdparcelas.h"
#include "core/constantes.h"
#include "core/cultivoactual.h"
#include "core/versionbd.h"
#include "platform/bdatos.h"
#include "platform/carpetaprograma.h"
#include "platform/errorbd.h"
#include "platform/mensajes.h"
#include "sheets/limitesresiduos.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <cmath>

namespace {

const QString ClaveAux = QStringLiteral(PARVEL_CLAVE_AUX);

struct Cultivo {
    int numero;
    const char *clave;
};

const Cultivo Cultivos[] = {
    {0, "Algodon"},   {1, "Melocoton"},   {2, "Olivo"},     {3, "Arroz"},       {4, "Citricos"},  {5, "Patata"},
    {6, "Fresa"},     {7, "Vid"},         {8, "Remolacha"}, {9, "FlorCortada"}, {10, "Horticolas"},
    {11, "TomateI"},  {12, "Trigo"},      {13, "EsparragoV"}, {14, "Dehesa"},   {15, "Ajo"},
    {16, "Almendro"}, {17, "Lechuga"},    {18, "Otros"},    {19, "Oleaginosas"}, {20, "LeguGrano"},
    {21, "FrRojos"},  {22, "Caqui"},
};

QString Raiz(const Cultivo &c) { return QString::fromLatin1(c.clave).left(5); }
QString Auxiliar(const Cultivo &c) { return QStringLiteral("PV") + Raiz(c) + QStringLiteral(".MDB"); }
QString Vacia(const Cultivo &c) { return QStringLiteral("PVL") + Raiz(c) + QStringLiteral("4.MDB"); }
QString Ejemplo(const Cultivo &c) { return QStringLiteral("PVL") + Raiz(c) + QStringLiteral(".ejp"); }

// Tables and columns the program reads from each kind of file.
const QMap<QString, QStringList> ColumnasAuxiliar = {
    {"0_VERSIONES", {"CODIGO", "VALOR"}},
    {"0_CULTIVO", {"NoUltLetraF"}},
    {"B_MUESTREOS", {"TIPOMUESTREO", "DESCMUESTREO", "NORDEN", "NUMDATOS", "COLORBOTON"}},
    {"X_ELABORADOS", {"TIPOMUESTREO", "CODDATO", "NORDEN", "DESCDATO", "DESCDATO2", "COMENTARIO", "VALORAVISO",
                      "VALORMAX", "RELACION", "CURVATIPO", "CURVACOLOR", "CURVATRAZO", "Posicion", "CURVAGROSOR"}},
    {"X_ELABORADOS_FR", {"CODDATO", "SELECC", "NoRDEN"}},
    {"B_ANALISIS", {"TIPOMUESTREO", "DESCANALISIS", "NORDEN"}},
    {"FICHA", {"CODIGO", "NUMORD", "CODTABLADAT", "DESCRIPCION", "NUMDATO", "DATOINI", "DATOFIN", "X0mm", "Y0mm",
               "X1mm", "Y1mm", "NoFilas", "NoColumnas"}},
    {"FICHA_R", {"CODIGO", "NUMORD", "CODTABLADAT", "DESCRIPCION", "NUMDATO", "DATOINI", "DATOFIN"}},
    {"B_DECISIONES", {"DECISION", "TIPO", "ESPECIE", "NORDEN"}},
    {"X_DECISIONES", {"DECISION", "NORDEN", "TIPODATO", "DEAÑO", "NoMUESTREO", "DATOS"}},
    {"X_FICHA_RES", {"CODFICHA", "NORDEN", "NoMUESTREO", "CODDATO", "DESCDATO", "TIPOENTRADA", "NoDATOFIN",
                     "VALORMAX", "RELACION"}},
    {"X_FICHA_RES_o", {"CODDATO"}},
    {"X_FICHA_VORN", {"CODFICHA", "NORDEN", "CODDATO", "TIPOENTRADA", "NoDATOFIN", "VALORMAX"}},
    {"PZB_Terminos", {"PreCodT", "Zona"}},
    {"PZB", {"PreCodT", "Zona"}},
    {"ZB", {"Z", "DZ"}},
    {"LMR", {"M_ACTIVA", "LMR"}},
    {"Z_DATOS_PAR", {"CODDATO", "DESCDATO"}},
    {"Z_DATOS_OPC", {"TIPOOPC", "CODDATO", "DESCDATO"}},
    {"Z_VARIEDADES", {"ESPECIE", "VARIEDAD", "CODIGO", "TIPOSEMILLA", "CODDATO", "DESCDATO"}},
    {"Z_AGENTESBIO2", {}},
};

const QMap<QString, QStringList> ColumnasParcela = {
    {"0VERSION", {"sCULTIVO", "LASTVERS", "LASTACT", "NUEVOCODIGO", "ESTADO", "DESCRIPCION", "CLAVE", "CLAVE2",
                  "ACTCLIMA", "BDCATASTRAL", "FECHAINICAMP", "ORDEN"}},
    {"D_AGENDA2", {"CODIGO", "TIPODATO", "DATOCLAVE", "TIPOPERSONA", "DATO1", "DATO19"}},
    {"D_OPIs", {"CODOPI", "AÑOC", "EMPRCERT", "CODAPI", "TECAT", "TIPOSTAT", "EMPRESA"}},
    {"D_CUADERNOS", {"CODIGO", "ANIO", "DATO1", "DATO10"}},
    {"D_PLANOS", {"CODIGO", "NORDEN", "DESCPLANO", "PLANOPATH"}},
    {"D_MAQUINAS", {"IDMAQUINA", "GRUPO", "TIPO", "MARCAMODELO", "FECHACOMPRA", "EXPLOTACION"}},
    {"D_MAQUINAREV2", {"GRUPO", "TIPO", "MARCAMODID", "FECHA", "DIAJES", "DATO1", "DATO4"}},
    {"ExplUSUARPROF", {"CifNifEXPL", "AÑOC", "NifUsuarProf"}},
    {"ExplMAQUINAS", {"CifNifEXPL", "IDMAQUINA", "FECHAALTA", "FECHABAJA", "OBSERVACIONES"}},
    {"ExplPtoAGUA", {"CifNifEXPL", "AÑOC", "DESCPUNTO", "CODIGOPT", "DISTANCIA", "OBSERVACIONES"}},
    {"ExplZONASProt", {"CifNifEXPL", "AÑOC", "ZONA1", "ZONA5"}},
    {"zRELPARCELAS_SIG3", {"CODIGOPT", "AÑOC", "CODPROVINCIA", "CODTERMINO", "POLIGONO", "PARCELA", "RECINTO",
                           "SUBRECINTO", "SUPERFTotal", "SUPERFPI", "USO", "GRUPOCT"}},
    {"X_MUESTREOS", {"CODDATO", "SELECC", "NoRDEN"}},
    {"X_CONFCHART", {"CODIGO", "GchartType", "TitVtFNam", "LegBacShaBruFco", "ValueScaleVMax", "ValueScaleMDiv",
                     "FooBacShaBruFco"}},
    {"PRODUCTOS", {"CODDATO", "MATERIA_ACTIVA", "RIQUEZA", "NOMBRE_COMERCIAL", "EMPRESA", "NoREGISTRO", "PLAZOSEG"}},
    {"PRODUCTOS_PI", {"CODDATO", "MATERIA_ACTIVA", "NO_AUTORIZADO_EN", "RESTRICCION_PI", "PLAGAS", "PROPUESTOS_PI"}},
    {"TEMPmezclaMA", {"MA06"}},
    {"B_MEDIAS2", {"CODMEDIA", "DESCMEDIA", "CODPROVINCIA", "ANIO", "MINPARCELAS"}},
    {"X_MEDIAS2", {"CODMEDIA", "CODIGOPT", "ANIO"}},
    {"LMR", {"M_ACTIVA", "LMR", "LMR_ALMAZARA", "LMR_MESA", "LMR_VINIFICACION", "LMR_CIRUE", "LMR_MELOC"}},
    {"Z_DATOS_PAR", {"CODDATO", "DESCDATO"}},
    {"Z_DATOS_OPC", {"TIPOOPC", "CODDATO", "DESCDATO"}},
    {"Z_VARIEDADES", {"ESPECIE", "VARIEDAD", "CODDATO", "DESCDATO"}},
    {"Z_AGENTESBIO2", {}},
    {"ESTACIONES", {"CodEstac", "CodProvincia", "DesEstac"}},
    {"ESTACIONANIO", {"CodEstac", "Anio"}},
    {"DATOS", {"CODESTAC", "ANIO", "DIAJUL", "DiaJut", "Fecha", "TempMax", "TempMin", "tempmed", "Pluviom"}},
};

class Referencia : public EntornoPrueba
{
protected:
    void SetUp() override
    {
        EntornoPrueba::SetUp();
        m_carpeta = QDir(CarpetaProgramaConstruida());
    }
    QString Construido(const QString &nombre) const { return m_carpeta.filePath(nombre); }
    // A copy of a built file in the test's folder, opened.
    bool Abre(BDatos &bd, const QString &nombre, const QString &clave)
    {
        const QString copia = Ruta(nombre);
        QFile::remove(copia);
        if (!QFile::copy(Construido(nombre), copia))
            return false;
        QFile::setPermissions(copia, QFile::ReadOwner | QFile::WriteOwner);
        return bd.Abrir(copia, clave) == 1;
    }
    QDir m_carpeta;
};

void CompruebaColumnas(BDatos &bd, const QMap<QString, QStringList> &tablas, const QString &archivo)
{
    for (auto t = tablas.cbegin(); t != tablas.cend(); ++t) {
        ASSERT_TRUE(bd.ExisteTabla(t.key())) << archivo.toStdString() << ": " << t.key().toStdString();
        for (const QString &c : t.value())
            EXPECT_TRUE(bd.ExisteColumna(t.key(), c))
                << archivo.toStdString() << ": " << t.key().toStdString() << "." << c.toStdString();
    }
}

int Numero(const QString &codigo) { return codigo.right(2).toInt(); }

} // namespace

TEST_F(Referencia, TodosLosArchivosSeConstruyen)
{
    QStringList faltan;
    for (const Cultivo &c : Cultivos)
        for (const QString &n : {Auxiliar(c), Vacia(c), Ejemplo(c)})
            if (!QFileInfo::exists(Construido(n)))
                faltan << n;
    if (!QFileInfo::exists(Construido(QStringLiteral("PvlClima.ejp"))))
        faltan << QStringLiteral("PvlClima.ejp");
    EXPECT_TRUE(faltan.isEmpty()) << faltan.join(QStringLiteral(", ")).toStdString();
}

// Each file is built once: no two names of the folder differ only in letter
// case, and the combined database's template, opened as "PVLOtros4.mdb", is
// the empty database of crop 18.
TEST_F(Referencia, CadaArchivoUnaSolaVez)
{
    QMap<QString, QStringList> porNombre;
    for (const QString &n : m_carpeta.entryList(QDir::Files))
        porNombre[n.toUpper()] << n;
    for (const QStringList &nombres : std::as_const(porNombre))
        EXPECT_EQ(nombres.size(), 1) << nombres.join(QStringLiteral(", ")).toStdString();

    CarpetaPrograma::Fija(m_carpeta.path());
    const QString combinada = CarpetaPrograma::Archivo(QStringLiteral("PVLOtros4.mdb"));
    EXPECT_TRUE(QFileInfo(combinada).isFile()) << combinada.toStdString();
    EXPECT_EQ(QFileInfo(combinada).canonicalFilePath(), QFileInfo(Construido(Vacia(Cultivos[18]))).canonicalFilePath());
}

TEST_F(Referencia, AuxiliarTieneLasTablasYColumnasQueSeLeen)
{
    for (const Cultivo &c : Cultivos) {
        BDatos bd;
        ASSERT_TRUE(Abre(bd, Auxiliar(c), ClaveAux)) << c.clave;
        CompruebaColumnas(bd, ColumnasAuxiliar, Auxiliar(c));
        Recordset v = bd.AbreStatic(QStringLiteral("SELECT * FROM 0_VERSIONES WHERE CODIGO = 'LASTVERSBD'"));
        ASSERT_FALSE(v.Eof()) << c.clave;
        EXPECT_GE(v.Text(QStringLiteral("VALOR")).toDouble(), 6.0) << c.clave;
        bd.Cerrar();
    }
}

TEST_F(Referencia, AuxiliarNoAbreSinClave)
{
    BDatos bd;
    const QString copia = Ruta(Auxiliar(Cultivos[2]));
    ASSERT_TRUE(QFile::copy(Construido(Auxiliar(Cultivos[2])), copia));
    QFile::setPermissions(copia, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(bd.AbrirGrupo(copia, false), 0);
    LimpiaMensajes();
}

// Phenological stages: data F01 to Fn of the last row of 0_CULTIVO, each with
// a stage abbreviation in its first two characters.
TEST_F(Referencia, EstadosFenologicosCoincidenConNoUltLetraF)
{
    for (const Cultivo &c : Cultivos) {
        BDatos bd;
        ASSERT_TRUE(Abre(bd, Auxiliar(c), ClaveAux));
        Recordset cu = bd.AbreStatic(QStringLiteral("SELECT * FROM 0_CULTIVO"));
        ASSERT_FALSE(cu.Eof()) << c.clave;
        cu.MoveLast();
        const int n = cu.Field(QStringLiteral("NoUltLetraF")).toInt();
        EXPECT_GT(n, 0) << c.clave;
        Recordset f = bd.AbreStatic(QStringLiteral("SELECT * FROM X_ELABORADOS WHERE TIPOMUESTREO = 'F' ORDER BY CODDATO"));
        QSet<QString> abreviaturas;
        int k = 0;
        for (; !f.Eof(); f.MoveNext()) {
            ++k;
            EXPECT_EQ(Numero(f.Text(QStringLiteral("CODDATO"))), k) << c.clave;
            const QString ab = f.Text(QStringLiteral("DESCDATO")).left(2).trimmed();
            EXPECT_FALSE(ab.isEmpty()) << c.clave << " " << k;
            abreviaturas.insert(ab);
        }
        EXPECT_EQ(k, n) << c.clave;
        EXPECT_EQ(abreviaturas.size(), n) << c.clave;
        bd.Cerrar();
    }
}

// Sampling types numbered 1..n, their data numbered 1..NUMDATOS without gaps,
// each datum's sheet line unique, at most 24 types.
TEST_F(Referencia, MuestreosSinHuecos)
{
    for (const Cultivo &c : Cultivos) {
        BDatos bd;
        ASSERT_TRUE(Abre(bd, Auxiliar(c), ClaveAux));
        Recordset t = bd.AbreStatic(QStringLiteral("SELECT * FROM B_MUESTREOS ORDER BY NORDEN"));
        int orden = 0;
        for (; !t.Eof(); t.MoveNext()) {
            ++orden;
            const QString tipo = t.Text(QStringLiteral("TIPOMUESTREO"));
            EXPECT_EQ(t.Field(QStringLiteral("NORDEN")).toInt(), orden) << c.clave;
            Recordset d = bd.AbreStatic(QStringLiteral("SELECT * FROM X_ELABORADOS WHERE TIPOMUESTREO = '%1' ORDER BY CODDATO").arg(tipo));
            int k = 0;
            QSet<int> lineas;
            for (; !d.Eof(); d.MoveNext()) {
                ++k;
                const QString cod = d.Text(QStringLiteral("CODDATO"));
                EXPECT_EQ(cod, tipo + QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0'))) << c.clave;
                lineas.insert(d.Field(QStringLiteral("NORDEN")).toInt());
            }
            EXPECT_GT(k, 0) << c.clave << " " << tipo.toStdString();
            EXPECT_EQ(t.Field(QStringLiteral("NUMDATOS")).toInt(), k) << c.clave << " " << tipo.toStdString();
            QSet<int> esperadas;
            for (int i = 1; i <= k; ++i)
                esperadas.insert(i);
            EXPECT_EQ(lineas, esperadas) << c.clave << " " << tipo.toStdString();
        }
        EXPECT_GE(orden, 2) << c.clave;
        EXPECT_LE(orden, 24) << c.clave;
        Recordset fijo = bd.AbreStatic(QStringLiteral("SELECT * FROM B_MUESTREOS WHERE TIPOMUESTREO = '%1'")
                                           .arg(c.numero == 0 ? QStringLiteral("D") : QStringLiteral("F")));
        EXPECT_FALSE(fijo.Eof()) << c.clave << ": fixed sampling type";
        bd.Cerrar();
    }
}

// Relation codes point at a datum of the same type; derivations use the known
// operations.
TEST_F(Referencia, RelacionesApuntanADatosExistentes)
{
    for (const Cultivo &c : Cultivos) {
        BDatos bd;
        ASSERT_TRUE(Abre(bd, Auxiliar(c), ClaveAux));
        Recordset r = bd.AbreStatic(QStringLiteral("SELECT * FROM X_ELABORADOS WHERE RELACION Is Not Null"));
        for (; !r.Eof(); r.MoveNext()) {
            const QString rel = r.Text(QStringLiteral("RELACION"));
            const QString cod = r.Text(QStringLiteral("CODDATO"));
            ASSERT_EQ(rel.size(), 6) << c.clave << " " << cod.toStdString();
            EXPECT_EQ(rel.left(1), cod.left(1)) << c.clave;
            Recordset o = bd.AbreStatic(QStringLiteral("SELECT * FROM X_ELABORADOS WHERE CODDATO = '%1'").arg(rel.left(3)));
            EXPECT_FALSE(o.Eof()) << c.clave << " " << rel.toStdString();
            const QString op = rel.mid(3);
            EXPECT_TRUE(op == QLatin1String("000") || op == QLatin1String("D50") || op == QLatin1String("X50")
                        || op == QLatin1String("A00") || op.startsWith(u'<') || op.startsWith(u'>'))
                << c.clave << " " << rel.toStdString();
        }
        bd.Cerrar();
    }
}

// The summary cards: every cell of the network card and of the fixed rows
// of crop 0 is a datum of the crop (a coded cell with its whole range), a
// relation points to a cell of the same card, each vegetable species has
// cells; the data marked at first bring the data they relate to.
TEST_F(Referencia, FichasResumenConDatosDelCultivo)
{
    const QStringList especies{"TOMATE", "PIMIENTO", "PEPINO", "CALABACIN", "BERENJENA", "MELON", "SANDIA", "JUDIA"};
    int conVORN = 0;
    for (const Cultivo &c : Cultivos) {
        BDatos bd;
        ASSERT_TRUE(Abre(bd, Auxiliar(c), ClaveAux));
        const auto existe = [&](const QString &codigo) {
            return !bd.AbreStatic(QStringLiteral("SELECT * FROM X_ELABORADOS WHERE CODDATO = ?"), {codigo}).Eof();
        };
        for (const QString &tabla : {QStringLiteral("X_FICHA_VORN"), QStringLiteral("X_FICHA_RES_o")}) {
            Recordset f = bd.AbreStatic(QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral(" ORDER BY NORDEN"));
            QSet<QString> celdas;
            QStringList relaciones;
            for (; !f.Eof(); f.MoveNext()) {
                const QString cod = f.Text(QStringLiteral("CODDATO"));
                celdas.insert(cod);
                EXPECT_TRUE(existe(cod)) << c.clave << " " << tabla.toStdString() << " " << cod.toStdString();
                EXPECT_FALSE(f.Text(QStringLiteral("DESCDATO")).isEmpty()) << c.clave << " " << cod.toStdString();
                const int fin = f.Field(QStringLiteral("NoDATOFIN")).toInt();
                for (int d = Numero(cod); fin > 0 && d <= fin; ++d)
                    EXPECT_TRUE(existe(cod.left(1) + QStringLiteral("%1").arg(d, 2, 10, QLatin1Char('0'))))
                        << c.clave << " " << cod.toStdString() << " " << d;
                if (!f.Text(QStringLiteral("RELACION")).isEmpty())
                    relaciones << f.Text(QStringLiteral("RELACION"));
            }
            for (const QString &r : relaciones)
                EXPECT_TRUE(celdas.contains(r.left(3))) << c.clave << " " << r.toStdString();
            if (tabla == QLatin1String("X_FICHA_VORN") && !celdas.isEmpty())
                ++conVORN;
        }
        if (c.numero == 10) {
            for (const QString &e : especies)
                EXPECT_FALSE(bd.AbreStatic(QStringLiteral("SELECT * FROM X_FICHA_VORN WHERE ") + e + QStringLiteral(" > 0")).Eof())
                    << e.toStdString();
        }
        Recordset m = bd.AbreStatic(QStringLiteral("SELECT X_ELABORADOS_FR.CODDATO, RELACION FROM X_ELABORADOS_FR "
                                                   "INNER JOIN X_ELABORADOS ON X_ELABORADOS.CODDATO = X_ELABORADOS_FR.CODDATO "
                                                   "WHERE SELECC = 1 AND RELACION Is Not Null"));
        for (; !m.Eof(); m.MoveNext()) {
            const QString rel = m.Text(QStringLiteral("RELACION"));
            if (rel.mid(3) == QLatin1String("000"))
                continue;
            EXPECT_FALSE(bd.AbreStatic(QStringLiteral("SELECT * FROM X_ELABORADOS_FR WHERE CODDATO = ? AND SELECC = 1"),
                                       {rel.left(3)})
                             .Eof())
                << c.clave << " " << m.Text(QStringLiteral("CODDATO")).toStdString() << " " << rel.toStdString();
        }
        bd.Cerrar();
    }
    EXPECT_GE(conVORN, 5);
}

// The blank field card: three grids, at most 43 data lines numbered without
// gaps, the fixed-type line first, themes inside the grid.
TEST_F(Referencia, FichaDeCampo)
{
    for (const Cultivo &c : Cultivos) {
        BDatos bd;
        ASSERT_TRUE(Abre(bd, Auxiliar(c), ClaveAux));
        for (const char *rejilla : {"0DATOS", "0PARC", "0NDATOS"}) {
            Recordset g = bd.AbreStatic(QStringLiteral("SELECT * FROM FICHA_R WHERE CODIGO = '%1'").arg(QLatin1String(rejilla)));
            EXPECT_FALSE(g.Eof()) << c.clave << " FICHA_R " << rejilla;
        }
        Recordset g = bd.AbreStatic(QStringLiteral("SELECT * FROM FICHA WHERE CODIGO = '0DATOS'"));
        ASSERT_FALSE(g.Eof()) << c.clave;
        const int filas = g.Field(QStringLiteral("NoFilas")).toInt();
        EXPECT_EQ(g.Field(QStringLiteral("NoColumnas")).toInt(), 10);
        Recordset d = bd.AbreStatic(QStringLiteral("SELECT * FROM FICHA WHERE CODIGO = 'DATO' ORDER BY NUMORD"));
        int k = 0;
        for (; !d.Eof(); d.MoveNext()) {
            ++k;
            EXPECT_EQ(d.Field(QStringLiteral("NUMORD")).toInt(), k) << c.clave;
            if (k == 1) {
                EXPECT_EQ(d.Text(QStringLiteral("CODTABLADAT")), c.numero == 0 ? QStringLiteral("D") : QStringLiteral("F"));
                EXPECT_EQ(d.Field(QStringLiteral("NUMDATO")).toInt(), -1);
            }
        }
        EXPECT_GE(k, 2) << c.clave;
        EXPECT_LE(k, 43) << c.clave;
        EXPECT_GE(filas, k) << c.clave;
        Recordset t = bd.AbreStatic(QStringLiteral("SELECT * FROM FICHA WHERE CODIGO = 'TEMA' ORDER BY NUMORD"));
        int n = 0;
        for (; !t.Eof(); t.MoveNext()) {
            ++n;
            EXPECT_EQ(t.Field(QStringLiteral("NUMORD")).toInt(), n) << c.clave;
            EXPECT_GE(t.Field(QStringLiteral("DATOINI")).toInt(), 1);
            EXPECT_LE(t.Field(QStringLiteral("DATOFIN")).toInt(), k) << c.clave;
        }
        bd.Cerrar();
    }
}

// The empty crop database: its version record at the current structure, the
// sampling marks known to the auxiliary database, every table of a parcel
// database.
TEST_F(Referencia, BaseVaciaEnLaEstructuraActual)
{
    for (const Cultivo &c : Cultivos) {
        BDatos aux;
        ASSERT_TRUE(Abre(aux, Auxiliar(c), ClaveAux));
        BDatos bd;
        ASSERT_TRUE(Abre(bd, Vacia(c), QString())) << c.clave;
        CompruebaColumnas(bd, ColumnasParcela, Vacia(c));
        for (const char *t : {"D_PARCELAS", "D_OPC", "D_MUESTREOS", "D_ANALISIS", "D_BTemp"})
            EXPECT_TRUE(bd.ExisteTabla(QString::fromLatin1(t))) << c.clave << " " << t;
        Recordset v = bd.AbreStatic(QStringLiteral("SELECT * FROM 0VERSION"));
        ASSERT_EQ(v.RecordCount(), 1) << c.clave;
        EXPECT_EQ(v.Text(QStringLiteral("sCULTIVO")), QString::number(c.numero));
        EXPECT_EQ(v.Text(QStringLiteral("LASTVERS")), QStringLiteral("000"));
        EXPECT_EQ(v.Text(QStringLiteral("LASTACT")), QStringLiteral("0.60"));
        EXPECT_EQ(v.Text(QStringLiteral("NUEVOCODIGO")), QStringLiteral("siN"));
        EXPECT_EQ(v.Text(QStringLiteral("ESTADO")), QStringLiteral("70062"));
        EXPECT_EQ(v.Text(QStringLiteral("ACTCLIMA")), QStringLiteral("2.5"));
        EXPECT_EQ(v.Text(QStringLiteral("FECHAINICAMP")).size(), 5);
        Recordset p = bd.AbreStatic(QStringLiteral("SELECT COUNT(*) AS N FROM D_PARCELAS"));
        EXPECT_EQ(p.Field(0).toInt(), 0) << c.clave;
        Recordset m = bd.AbreStatic(QStringLiteral("SELECT * FROM X_MUESTREOS"));
        int n = 0;
        for (; !m.Eof(); m.MoveNext(), ++n) {
            Recordset e = aux.AbreStatic(QStringLiteral("SELECT * FROM X_ELABORADOS WHERE CODDATO = '%1'")
                                             .arg(m.Text(QStringLiteral("CODDATO"))));
            EXPECT_FALSE(e.Eof()) << c.clave << " " << m.Text(QStringLiteral("CODDATO")).toStdString();
        }
        EXPECT_GT(n, 0) << c.clave;
        bd.Cerrar();
        aux.Cerrar();
    }
}

// The machine card's value lists (machine types 2, brands and models 3,
// revision results 52) come with every new parcel database and example.
TEST_F(Referencia, ListasDeMaquinariaEnCadaBaseDeParcelas)
{
    for (const Cultivo &c : Cultivos) {
        for (const QString &archivo : {Vacia(c), Ejemplo(c)}) {
            BDatos bd;
            ASSERT_TRUE(Abre(bd, archivo, QString())) << archivo.toStdString();
            for (int lista : {2, 3, 52}) {
                Recordset rs = bd.AbreStatic(QStringLiteral("SELECT COUNT(*) FROM Z_DATOS_OPC WHERE TIPOOPC = "
                                                            "'MAQUINA' AND CODDATO = %1")
                                                 .arg(lista));
                EXPECT_GE(rs.Field(0).toInt(), 3) << archivo.toStdString() << " " << lista;
            }
            bd.Cerrar();
        }
    }
}

// Keys the program relies on: a second row with the same key is refused
// with the duplicate-key error.
TEST_F(Referencia, ClavesUnicasRechazanDuplicados)
{
    const char *filas[] = {
        "INSERT INTO Z_DATOS_OPC (TIPOOPC, CODDATO, DESCDATO) VALUES ('RIEGO', 1, 'Goteo')",
        "INSERT INTO Z_DATOS_PAR (CODDATO, DESCDATO) VALUES ('P99', 'X')",
        "INSERT INTO Z_VARIEDADES (CODDATO, DESCDATO, ESPECIE, VARIEDAD) VALUES ('OLIVO', 'Picual', 'OLIVO', 'Picual')",
        "INSERT INTO LMR (M_ACTIVA) VALUES ('Abamectina')",
        "INSERT INTO X_MUESTREOS (CODDATO, SELECC) VALUES ('F01', 1)",
        "INSERT INTO D_OPIs (CODOPI, AÑOC) VALUES ('01/23-00001', 2024)",
        "INSERT INTO D_CUADERNOS (CODIGO, ANIO) VALUES ('01/23-00001-24-0001', 2024)",
        "INSERT INTO D_AGENDA2 (CODIGO, TIPODATO, DATOCLAVE) VALUES ('Ana Ruiz', 3, '12345678Z')",
        "INSERT INTO D_MAQUINAREV2 (TIPO, MARCAMODID, FECHA) VALUES ('Atomizador', 'M ¦ 1', '01/02/2024')",
        "INSERT INTO D_PLANOS (CODIGO, NORDEN) VALUES ('01/23-00001-24-0001', 1)",
        "INSERT INTO zRELPARCELAS_SIG3 (CODIGOPT, AÑOC, CODPROVINCIA, CODTERMINO, POLIGONO, PARCELA, RECINTO, SUBRECINTO) "
        "VALUES ('23-050-001-00001-01-00', 2024, '23', '050', '001', '00001', '01', '00')",
        "INSERT INTO ExplZONASProt (CifNifEXPL, AÑOC) VALUES ('12345678Z', 2024)",
        "INSERT INTO ESTACIONES (CodEstac) VALUES ('E1')",
        "INSERT INTO ESTACIONANIO (CodEstac, Anio) VALUES ('E1', 2024)",
        "INSERT INTO DATOS (CODESTAC, ANIO, DIAJUL) VALUES ('E1', 2024, 1)",
        "INSERT INTO D_PARCELAS (CODIGOPT, ANIO) VALUES ('23-050-001-00001-01-00', 2024)",
    };
    BDatos bd;
    ASSERT_TRUE(Abre(bd, Vacia(Cultivos[2]), QString()));
    bd.Ejecutar(QStringLiteral("DELETE FROM X_MUESTREOS"));
    for (const char *f : filas) {
        const QString sql = QString::fromUtf8(f);
        bd.Ejecutar(sql);
        int numero = 0;
        try {
            bd.Ejecutar(sql);
        } catch (const ErrorBD &e) {
            numero = e.Number();
        }
        EXPECT_EQ(numero, 3022) << f;
    }
    // The agenda is unique by name as well as by key within a type.
    int numero = 0;
    try {
        bd.Ejecutar(QStringLiteral("INSERT INTO D_AGENDA2 (CODIGO, TIPODATO, DATOCLAVE) VALUES ('Ana Ruiz', 3, 'otra')"));
    } catch (const ErrorBD &e) {
        numero = e.Number();
    }
    EXPECT_EQ(numero, 3022);
    bd.Cerrar();
}

TEST_F(Referencia, PlantillasDeClimaYCombinada)
{
    BDatos clima;
    ASSERT_TRUE(Abre(clima, QStringLiteral("PvlClima.ejp"), QString()));
    CompruebaColumnas(clima, {{"ESTACIONES", ColumnasParcela.value("ESTACIONES")},
                              {"ESTACIONANIO", ColumnasParcela.value("ESTACIONANIO")},
                              {"DATOS", ColumnasParcela.value("DATOS")}},
                      QStringLiteral("PvlClima.ejp"));
    EXPECT_FALSE(clima.ExisteTabla(QStringLiteral("0VERSION")));
    clima.Cerrar();

    CarpetaPrograma::Fija(m_carpeta.path());
    const QString plantilla = QFileInfo(CarpetaPrograma::Archivo(QStringLiteral("PVLOtros4.mdb"))).fileName();
    BDatos comb;
    ASSERT_TRUE(Abre(comb, plantilla, QString()));
    CompruebaColumnas(comb, ColumnasParcela, plantilla);
    Recordset v = comb.AbreStatic(QStringLiteral("SELECT * FROM 0VERSION"));
    ASSERT_FALSE(v.Eof());
    EXPECT_EQ(v.Text(QStringLiteral("sCULTIVO")), QStringLiteral("18"));
    EXPECT_EQ(v.Text(QStringLiteral("NUEVOCODIGO")), QStringLiteral("siN"));
    comb.Cerrar();
}

// Examples: parcels over their campaigns, day codes that agree with the
// date, notebook codes that exist, dated rows of existing parcel-campaigns.
TEST_F(Referencia, EjemplosCoherentes)
{
    const QSet<QString> ricos = {"Olivo", "Patata", "Vid", "Otros"};
    for (const Cultivo &c : Cultivos) {
        BDatos bd;
        ASSERT_TRUE(Abre(bd, Ejemplo(c), QString())) << c.clave;
        const bool rico = ricos.contains(QString::fromLatin1(c.clave));
        Recordset p = bd.AbreStatic(QStringLiteral("SELECT * FROM D_PARCELAS"));
        QSet<QString> parcelas, terminos, campanias;
        for (; !p.Eof(); p.MoveNext()) {
            parcelas.insert(p.Text(QStringLiteral("CODIGOPT")) + u'|' + p.Text(QStringLiteral("ANIO")));
            terminos.insert(p.Text(QStringLiteral("CODTERMINO")));
            campanias.insert(p.Text(QStringLiteral("ANIO")));
            EXPECT_TRUE(p.Text(QStringLiteral("CODIGOPT"))
                            .startsWith(p.Text(QStringLiteral("CODPROVINCIA")) + u'-' + p.Text(QStringLiteral("CODTERMINO")) + u'-'
                                        + p.Text(QStringLiteral("CODPARCELA"))));
        }
        EXPECT_GE(parcelas.size(), rico ? 24 : 3) << c.clave;
        if (rico) {
            EXPECT_EQ(terminos.size(), 2) << c.clave;
            EXPECT_EQ(campanias.size(), 2) << c.clave;
        }
        for (const char *tabla : {"D_OPC", "D_MUESTREOS", "D_ANALISIS"}) {
            Recordset r = bd.AbreStatic(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(tabla)));
            int n = 0;
            for (; !r.Eof(); r.MoveNext(), ++n) {
                const int anio = r.Field(QStringLiteral("ANIO")).toInt();
                const int dia = r.Field(QStringLiteral("DIAJUL")).toInt();
                const QDate f = QDate(anio, 1, 1).addDays(dia - 1);
                EXPECT_EQ(r.Field(QStringLiteral("DIAJES")).toInt(), anio * 1000 + dia);
                EXPECT_EQ(r.Field(QStringLiteral("DIAJUT")).toInt(), QDate(1900, 1, 1).daysTo(f) + 1);
                EXPECT_TRUE(parcelas.contains(r.Text(QStringLiteral("CODIGOPT")) + u'|' + r.Text(QStringLiteral("CAMPAÑA"))))
                    << c.clave << " " << tabla;
            }
            if (rico || QLatin1String(tabla) != QLatin1String("D_ANALISIS")) {
                EXPECT_GT(n, 0) << c.clave << " " << tabla;
            }
        }
        if (rico) {
            Recordset t = bd.AbreStatic(QStringLiteral("SELECT * FROM D_OPC WHERE TIPOMUESTREO LIKE 'TRATF*'"));
            int n = 0;
            for (; !t.Eof(); t.MoveNext(), ++n) {
                EXPECT_FALSE(t.Text(QStringLiteral("DATO1")).isEmpty());
                EXPECT_FALSE(t.Text(QStringLiteral("DATOCLAVE")).isEmpty());
            }
            EXPECT_GT(n, 0) << c.clave;
            Recordset cu = bd.AbreStatic(QStringLiteral("SELECT * FROM D_CUADERNOS"));
            EXPECT_GE(cu.RecordCount(), 2) << c.clave;
        }
        bd.Cerrar();
    }
}

// Every municipality of the examples' parcels and enclosures, and every
// land-register municipality of their parcels, is one the common database
// names.
TEST_F(Referencia, EjemplosEnMunicipiosDeLaBaseComun)
{
    BDatos cmn;
    ASSERT_TRUE(Abre(cmn, QStringLiteral("PVCmn.MDB"), ClaveAux));
    QSet<QString> terminos;
    for (Recordset t = cmn.AbreStatic(QStringLiteral("SELECT CODPROVINCIA, CODTERMINO FROM B_TERMINOS")); !t.Eof();
         t.MoveNext())
        terminos.insert(t.Text(QStringLiteral("CODPROVINCIA")) + u'-' + t.Text(QStringLiteral("CODTERMINO")));
    cmn.Cerrar();
    for (const Cultivo &c : Cultivos) {
        BDatos bd;
        ASSERT_TRUE(Abre(bd, Ejemplo(c), QString())) << c.clave;
        for (const char *tabla : {"D_PARCELAS", "zRELPARCELAS_SIG3"}) {
            Recordset p = bd.AbreStatic(QStringLiteral("SELECT CODPROVINCIA, CODTERMINO FROM %1").arg(QLatin1String(tabla)));
            int n = 0;
            for (; !p.Eof(); p.MoveNext(), ++n) {
                const QString t = p.Text(QStringLiteral("CODPROVINCIA")) + u'-' + p.Text(QStringLiteral("CODTERMINO"));
                EXPECT_TRUE(terminos.contains(t)) << c.clave << " " << tabla << " " << t.toStdString();
            }
            EXPECT_GT(n, 0) << c.clave << " " << tabla;
        }
        for (Recordset p = bd.AbreStatic(QStringLiteral("SELECT CODPROVINCIA, TERMCATAS FROM D_PARCELAS "
                                                        "WHERE TERMCATAS Is Not Null"));
             !p.Eof(); p.MoveNext()) {
            const QString t = p.Text(QStringLiteral("CODPROVINCIA")) + u'-' + p.Text(QStringLiteral("TERMCATAS"));
            EXPECT_TRUE(terminos.contains(t)) << c.clave << " TERMCATAS " << t.toStdString();
        }
        bd.Cerrar();
    }
}

// Example parcel keys are full land-register keys, so each parcel is of the
// land-register kind and names its land-register municipality, as a new
// parcel given such a code is; a vegetable parcel's key ends in its cycle
// digit, which its cycle mark repeats and the program's cycle pattern finds,
// and which stays out of the enclosure's sub-enclosure.
TEST_F(Referencia, EjemplosConClavesDeParcelaDeSuCultivo)
{
    const QString catastral = QStringLiteral("\\d{2}-\\d{3}-\\d{3}-\\d{5}-\\d{2}-\\d{2}");
    for (const Cultivo &c : Cultivos) {
        const bool horticola = QLatin1String(c.clave) == QLatin1String("Horticolas");
        const QRegularExpression forma(QStringLiteral("^") + catastral + (horticola ? QStringLiteral("[1-3]$") : QStringLiteral("$")));
        BDatos bd;
        ASSERT_TRUE(Abre(bd, Ejemplo(c), QString())) << c.clave;
        Recordset p = bd.AbreStatic(QStringLiteral("SELECT * FROM D_PARCELAS"));
        int n = 0;
        for (; !p.Eof(); p.MoveNext(), ++n) {
            const QString clave = p.Text(QStringLiteral("CODIGOPT"));
            EXPECT_TRUE(forma.match(clave).hasMatch()) << c.clave << " " << clave.toStdString();
            EXPECT_EQ(p.Text(QStringLiteral("TIPOPARC")), QStringLiteral("PCC")) << clave.toStdString();
            EXPECT_EQ(p.Text(QStringLiteral("TERMCATAS")).trimmed().size(), 3) << clave.toStdString();
            const QVariant marca = p.Field(QStringLiteral("MARCA2"));
            if (horticola)
                EXPECT_EQ(marca.toString(), clave.right(1)) << clave.toStdString();
            else
                EXPECT_TRUE(marca.isNull() || marca.toInt() == 0) << c.clave;
        }
        EXPECT_GT(n, 0) << c.clave;
        if (horticola) {
            Recordset ciclo = bd.AbreStatic(QStringLiteral(
                "SELECT COUNT(*) FROM D_PARCELAS WHERE CODIGOPT LIKE '??-???-???-?????-??-??' & MARCA2"));
            EXPECT_EQ(ciclo.Field(0).toInt(), n);
        }
        Recordset r = bd.AbreStatic(QStringLiteral("SELECT SUBRECINTO FROM zRELPARCELAS_SIG3"));
        for (; !r.Eof(); r.MoveNext())
            EXPECT_EQ(r.Text(QStringLiteral("SUBRECINTO")).size(), 2) << c.clave;
        bd.Cerrar();
    }
}

// The examples' notebooks hold what a notebook of their crop's agreement
// holds: the operator or group code its agenda entity (type 22) keeps in
// slot 16, the holder by name and tax number, the adviser and the
// certification body by name; for an operator (every crop but 14 and 18)
// the campaign's API flag as datum 2; for a VADAD grower group (crop 14)
// the group's name as datum 2 and the campaign's technical service (kind,
// company, technician) as data 5 to 7.
TEST_F(Referencia, CuadernosDeLosEjemplosSegunSuConvenio)
{
    for (const Cultivo &c : Cultivos) {
        BDatos bd;
        ASSERT_TRUE(Abre(bd, Ejemplo(c), QString())) << c.clave;
        const auto uno = [&](const QString &sql, const QVariantList &args) {
            Recordset r = bd.AbreStatic(sql, args);
            return r.Eof() ? QStringLiteral("(ninguno)") : r.Field(0).toString();
        };
        Recordset cu = bd.AbreStatic(QStringLiteral("SELECT * FROM D_CUADERNOS"));
        int n = 0;
        for (; !cu.Eof(); cu.MoveNext(), ++n) {
            const auto dato = [&](int k) { return cu.Text(QStringLiteral("DATO%1").arg(k)); };
            const QString codigo = cu.Text(QStringLiteral("CODIGO"));
            const int anio = cu.Field(QStringLiteral("ANIO")).toInt();
            const std::string donde = std::string(c.clave) + " " + codigo.toStdString();
            EXPECT_EQ(dato(1), codigo.left(11)) << donde;
            const auto agenda = [&](int tipo, const QString &nombre) {
                return uno(QStringLiteral("SELECT CODIGO FROM D_AGENDA2 WHERE TIPODATO = ? AND CODIGO = ?"),
                           {tipo, nombre});
            };
            const QString grupo =
                uno(QStringLiteral("SELECT CODIGO FROM D_AGENDA2 WHERE TIPODATO = 22 AND DATO16 = ?"), {dato(1)});
            EXPECT_NE(grupo, QStringLiteral("(ninguno)")) << donde;
            EXPECT_EQ(agenda(3, dato(3)), dato(3)) << donde;
            EXPECT_EQ(uno(QStringLiteral("SELECT DATO4 FROM D_AGENDA2 WHERE TIPODATO = 3 AND CODIGO = ?"), {dato(3)}),
                      dato(9))
                << donde;
            EXPECT_EQ(agenda(2, dato(7)), dato(7)) << donde;
            EXPECT_EQ(agenda(6, dato(8)), dato(8)) << donde;
            const auto campania = [&](const char *columna) {
                return uno(QStringLiteral("SELECT %1 FROM D_OPIs WHERE CODOPI = ? AND AÑOC = ?").arg(QLatin1String(columna)),
                           {dato(1), anio});
            };
            if (c.numero == 14) {
                EXPECT_EQ(dato(2), grupo) << donde;
                EXPECT_EQ(dato(5), campania("TIPOSTAT")) << donde;
                EXPECT_EQ(dato(6), campania("EMPRESA")) << donde;
                EXPECT_EQ(dato(7), campania("TECAT")) << donde;
                EXPECT_EQ(agenda(23, dato(6)), dato(6)) << donde;
                EXPECT_FALSE(dato(5).isEmpty()) << donde;
            } else if (c.numero != 18) {
                EXPECT_EQ(dato(2), campania("CODAPI")) << donde;
                EXPECT_TRUE(dato(2) == QLatin1String("Si") || dato(2) == QLatin1String("No")) << donde;
            }
        }
        EXPECT_GT(n, 0) << c.clave;
        bd.Cerrar();
    }
}

// Every surface of an example is in its crop's unit: square metres in crops
// 9 and 10, hectares elsewhere. The parcel's surface (IDDATO 60) is a whole
// number of at least 100 m², or under 1000 Ha; its enclosures add up to it,
// and every operation datum captioned "Superficie..." repeats it.
TEST_F(Referencia, SuperficiesDeLosEjemplosEnLaUnidadDelCultivo)
{
    BDatos cmn;
    ASSERT_TRUE(Abre(cmn, QStringLiteral("PVCmn.MDB"), ClaveAux));
    const auto numero = [](const QString &t) { return QString(t).replace(u',', u'.').toDouble(); };
    int operaciones = 0;
    for (const Cultivo &c : Cultivos) {
        const bool metros = c.numero == 9 || c.numero == 10;
        Recordset x = cmn.AbreStatic(
            QStringLiteral("SELECT CODDATO FROM X_PARCELAS WHERE NoCULTIVO = %1 AND IDDATO = 60").arg(c.numero));
        ASSERT_FALSE(x.Eof()) << c.clave;
        const QString columna = QStringLiteral("DATO%1").arg(Numero(x.Text(QStringLiteral("CODDATO"))));
        // Surface data of each operation type: "TYPE" -> datum numbers.
        QMap<QString, QList<int>> datosSuperficie;
        for (Recordset o = cmn.AbreStatic(QStringLiteral("SELECT * FROM B_OPCcmn WHERE NoCULTIVO = %1").arg(c.numero));
             !o.Eof(); o.MoveNext()) {
            const QString tipo = o.Text(QStringLiteral("TIPOMUESTREO"));
            for (Recordset d = cmn.AbreStatic(QStringLiteral("SELECT CODDATO FROM X_OPCcmn WHERE NoCULTIVO = %1 AND "
                                                             "TIPOMUESTREO = '%2' AND DESCDATO LIKE 'Superficie*'")
                                                  .arg(o.Field(QStringLiteral("CODCULT")).toInt())
                                                  .arg(tipo));
                 !d.Eof(); d.MoveNext())
                datosSuperficie[tipo] << d.Field(QStringLiteral("CODDATO")).toInt();
        }
        BDatos bd;
        ASSERT_TRUE(Abre(bd, Ejemplo(c), QString())) << c.clave;
        QMap<QString, double> parcelas;
        for (Recordset p = bd.AbreStatic(QStringLiteral("SELECT * FROM D_PARCELAS")); !p.Eof(); p.MoveNext()) {
            const QString clave = p.Text(QStringLiteral("CODIGOPT")) + u'|' + p.Text(QStringLiteral("ANIO"));
            const QString texto = p.Text(columna);
            const double s = numero(texto);
            if (metros)
                EXPECT_TRUE(s >= 100 && s == std::floor(s)) << c.clave << " " << texto.toStdString();
            else
                EXPECT_TRUE(s > 0 && s < 1000) << c.clave << " " << texto.toStdString();
            parcelas[clave] = s;
        }
        ASSERT_FALSE(parcelas.isEmpty()) << c.clave;
        QMap<QString, std::pair<double, double>> recintos;
        for (Recordset r = bd.AbreStatic(QStringLiteral("SELECT * FROM zRELPARCELAS_SIG3")); !r.Eof(); r.MoveNext()) {
            auto &suma = recintos[r.Text(QStringLiteral("CODIGOPT")) + u'|' + r.Text(QStringLiteral("AÑOC"))];
            suma.first += r.Field(QStringLiteral("SUPERFTotal")).toDouble();
            suma.second += r.Field(QStringLiteral("SUPERFPI")).toDouble();
        }
        for (auto p = parcelas.cbegin(); p != parcelas.cend(); ++p) {
            const std::string donde = std::string(c.clave) + " " + p.key().toStdString();
            ASSERT_TRUE(recintos.contains(p.key())) << donde;
            EXPECT_NEAR(recintos[p.key()].first, p.value(), p.value() * 1e-5) << donde;
            EXPECT_NEAR(recintos[p.key()].second, p.value(), p.value() * 1e-5) << donde;
        }
        for (Recordset r = bd.AbreStatic(QStringLiteral("SELECT * FROM D_OPC")); !r.Eof(); r.MoveNext()) {
            const QString clave = r.Text(QStringLiteral("CODIGOPT")) + u'|' + r.Text(QStringLiteral("CAMPAÑA"));
            for (int n : datosSuperficie.value(r.Text(QStringLiteral("TIPOMUESTREO")))) {
                const QString dato = r.Text(QStringLiteral("DATO%1").arg(n)).trimmed();
                if (dato.isEmpty())
                    continue;
                EXPECT_DOUBLE_EQ(numero(dato), parcelas.value(clave))
                    << c.clave << " " << r.Text(QStringLiteral("TIPOMUESTREO")).toStdString() << " DATO" << n;
                ++operaciones;
            }
        }
        bd.Cerrar();
    }
    cmn.Cerrar();
    EXPECT_GT(operaciones, 0);
}

// The examples' analyses follow the layout of their type in the common
// database: a datum only where the layout has its field, a number where the
// field takes a decimal, and in a residue-list field an entry of the residue
// list of its parcel, as the list writes it from the crop's limit table.
TEST_F(Referencia, AnalisisDeLosEjemplosSegunSuDisposicion)
{
    BDatos cmn;
    ASSERT_TRUE(Abre(cmn, QStringLiteral("PVCmn.MDB"), ClaveAux));
    const QRegularExpression decimal(QStringLiteral("^-?\\d+(,\\d+)?$"));
    const short cultivoAntes = Globales::NoCultivoActual;
    const QString separadorAntes = Globales::SepDecimal;
    Globales::SepDecimal = QStringLiteral(",");
    int residuos = 0;
    for (const Cultivo &c : Cultivos) {
        Globales::NoCultivoActual = short(c.numero);
        Recordset x = cmn.AbreStatic(
            QStringLiteral("SELECT CODDATO FROM X_PARCELAS WHERE NoCULTIVO = %1 AND IDDATO = 52").arg(c.numero));
        const short datoEspecie = x.Eof() ? 0 : short(Numero(x.Text(QStringLiteral("CODDATO"))));
        BDatos aux;
        ASSERT_TRUE(Abre(aux, Auxiliar(c), ClaveAux));
        const QStringList columnasLMR = aux.Columnas(QStringLiteral("LMR"));
        BDatos bd;
        ASSERT_TRUE(Abre(bd, Ejemplo(c), QString())) << c.clave;
        // The residue list of the analysis' parcel-campaign.
        const auto listaResiduos = [&](const QString &clave, const QString &campania) {
            QString especie;
            if (datoEspecie > 0) {
                Recordset p = bd.AbreStatic(QStringLiteral("SELECT * FROM D_PARCELAS WHERE CODIGOPT = '%1' AND ANIO = %2")
                                                .arg(clave, campania));
                if (!p.Eof())
                    especie = p.Text(QStringLiteral("DATO%1").arg(datoEspecie));
            }
            ColumnasLMR columnas = EligeColumnasLMR(short(c.numero), datoEspecie, especie);
            for (const QString &n : columnasLMR) {
                if (n.compare(columnas.primera, Qt::CaseInsensitive) == 0)
                    columnas.primeraReal = n;
                if (!columnas.segunda.isEmpty() && n.compare(columnas.segunda, Qt::CaseInsensitive) == 0)
                    columnas.segundaReal = n;
            }
            ListaMemoria lista(ListaMemoria::Caja);
            LlenaListaResiduos(aux, lista, columnas);
            QStringList r;
            for (int i = 2; i < lista.ListCount(); ++i)
                r << lista.List(i);
            return r;
        };
        Recordset a = bd.AbreStatic(QStringLiteral("SELECT * FROM D_ANALISIS"));
        for (; !a.Eof(); a.MoveNext()) {
            const QStringList entradas =
                listaResiduos(a.Text(QStringLiteral("CODIGOPT")), a.Text(QStringLiteral("CAMPAÑA")));
            const QString tipo = a.Text(QStringLiteral("TIPOMUESTREO"));
            // Entry type of each field: "B1".., "V1".., "T1".. numbered as the
            // sheet numbers the header, value and second fields.
            QMap<QString, int> campos;
            Recordset x = cmn.AbreStatic(QStringLiteral("SELECT * FROM X_ANALISIS WHERE NoCULTIVO = %1 AND TIPOMUESTREO = '%2' "
                                                        "ORDER BY CODDATO")
                                             .arg(tipo == QLatin1String("NEMATOD") ? c.numero : 99)
                                             .arg(tipo));
            int b = 0, v = 0, t = 0;
            for (; !x.Eof(); x.MoveNext()) {
                const QString cod = x.Text(QStringLiteral("CODDATO"));
                if (cod.startsWith(u'B'))
                    campos[QStringLiteral("B%1").arg(++b)] = x.Field(QStringLiteral("TIPOENTRADA")).toInt();
                if (!cod.startsWith(u'V') || x.Field(QStringLiteral("FILADATO")).toInt() <= 0)
                    continue;
                if (x.Field(QStringLiteral("POSXDATO")).toInt() > 0)
                    campos[QStringLiteral("V%1").arg(++v)] = x.Field(QStringLiteral("TIPOENTRADA")).toInt();
                if (x.Field(QStringLiteral("POSXDATO2")).toInt() > 0)
                    campos[QStringLiteral("T%1").arg(++t)] = x.Field(QStringLiteral("TIPOENTRADA2")).toInt();
            }
            ASSERT_FALSE(campos.isEmpty()) << c.clave << " " << tipo.toStdString();
            for (const auto &[letra, cuantos] : {std::pair{'B', 12}, std::pair{'V', 25}, std::pair{'T', 25}}) {
                for (int i = 1; i <= cuantos; ++i) {
                    const QString dato = a.Text(QStringLiteral("DATO%1%2").arg(QLatin1Char(letra)).arg(i)).trimmed();
                    if (dato.isEmpty())
                        continue;
                    const QString campo = QStringLiteral("%1%2").arg(QLatin1Char(letra)).arg(i);
                    const std::string donde = std::string(c.clave) + " " + tipo.toStdString() + " " + campo.toStdString()
                                              + " '" + dato.toStdString() + "'";
                    ASSERT_TRUE(campos.contains(campo)) << donde;
                    if (campos[campo] == 3) {
                        EXPECT_TRUE(decimal.match(dato).hasMatch()) << donde;
                    } else if (campos[campo] == 1000) {
                        EXPECT_TRUE(entradas.contains(dato)) << donde << " not in " << entradas.join(" | ").toStdString();
                        ++residuos;
                    }
                }
            }
        }
        bd.Cerrar();
        aux.Cerrar();
    }
    cmn.Cerrar();
    Globales::NoCultivoActual = cultivoAntes;
    Globales::SepDecimal = separadorAntes;
    EXPECT_GT(residuos, 0);
}

// The examples' operations follow the layout of their type in the common
// database (the rows of the type's layout crop): a datum only where the
// layout shows it, whole and decimal numbers and dates where its entry kind
// says so, list data from their value list, fixed list or agenda entities,
// and the record key as the sheet keeps it (the key datum, else the day).
TEST_F(Referencia, OperacionesDeLosEjemplosSegunSuDisposicion)
{
    BDatos cmn;
    ASSERT_TRUE(Abre(cmn, QStringLiteral("PVCmn.MDB"), ClaveAux));
    const QRegularExpression entero(QStringLiteral("^\\d+$"));
    const QRegularExpression decimal(QStringLiteral("^-?\\d+(,\\d+)?$"));
    QMap<int, QSet<QString>> fijas;
    for (Recordset f = cmn.AbreStatic(QStringLiteral("SELECT CODIGO, DESCDATO FROM Z_LISTAS_C")); !f.Eof(); f.MoveNext())
        fijas[f.Field(QStringLiteral("CODIGO")).toInt()].insert(f.Text(QStringLiteral("DESCDATO")).toUpper());
    // Value lists as "TYPE|datum|VALUE", from a crop or parcel database.
    const auto valores = [](BDatos &bd, QSet<QString> &lista) {
        for (Recordset v = bd.AbreStatic(QStringLiteral("SELECT TIPOOPC, CODDATO, DESCDATO FROM Z_DATOS_OPC")); !v.Eof();
             v.MoveNext())
            lista.insert(v.Text(QStringLiteral("TIPOOPC")) + u'|' + v.Text(QStringLiteral("CODDATO")) + u'|'
                         + v.Text(QStringLiteral("DESCDATO")).toUpper());
    };
    int comprobados = 0;
    for (const Cultivo &c : Cultivos) {
        struct Tipo {
            int clave = 0;
            QMap<int, long> entradas;
        };
        QMap<QString, Tipo> tipos;
        for (Recordset o = cmn.AbreStatic(QStringLiteral("SELECT * FROM B_OPCcmn WHERE NoCULTIVO = %1").arg(c.numero));
             !o.Eof(); o.MoveNext()) {
            Tipo &t = tipos[o.Text(QStringLiteral("TIPOMUESTREO"))];
            t.clave = o.Field(QStringLiteral("DATOCLAVE")).toInt();
            Recordset x = cmn.AbreStatic(QStringLiteral("SELECT * FROM X_OPCcmn WHERE NoCULTIVO = %1 AND TIPOMUESTREO = '%2'")
                                             .arg(o.Field(QStringLiteral("CODCULT")).toInt())
                                             .arg(o.Text(QStringLiteral("TIPOMUESTREO"))));
            for (; !x.Eof(); x.MoveNext()) {
                const long tipo = x.Field(QStringLiteral("TIPOENTRADA")).toLongLong();
                const int agenda = x.Field(QStringLiteral("CAMPOAGENDA")).toInt();
                if (tipo >= 1)
                    t.entradas[x.Field(QStringLiteral("CODDATO")).toInt()] = agenda > 0 ? 700 + agenda : tipo;
            }
        }
        QSet<QString> listas;
        BDatos aux;
        ASSERT_TRUE(Abre(aux, Auxiliar(c), ClaveAux));
        valores(aux, listas);
        aux.Cerrar();
        BDatos bd;
        ASSERT_TRUE(Abre(bd, Ejemplo(c), QString())) << c.clave;
        valores(bd, listas);
        QSet<QString> agenda;
        for (Recordset a = bd.AbreStatic(QStringLiteral("SELECT TIPODATO, CODIGO FROM D_AGENDA2")); !a.Eof(); a.MoveNext())
            agenda.insert(a.Text(QStringLiteral("TIPODATO")) + u'|' + a.Text(QStringLiteral("CODIGO")).toUpper());
        Recordset r = bd.AbreStatic(QStringLiteral("SELECT * FROM D_OPC"));
        for (; !r.Eof(); r.MoveNext()) {
            const QString tipo = r.Text(QStringLiteral("TIPOMUESTREO"));
            const std::string registro = std::string(c.clave) + " " + tipo.toStdString() + " "
                                         + r.Text(QStringLiteral("CODIGOPT")).toStdString() + " "
                                         + r.Text(QStringLiteral("DIAJES")).toStdString();
            ASSERT_TRUE(tipos.contains(tipo)) << registro;
            const Tipo &t = tipos[tipo];
            ASSERT_FALSE(t.entradas.isEmpty()) << registro;
            for (int n = 1; n <= 20; ++n) {
                const QString dato = r.Text(QStringLiteral("DATO%1").arg(n)).trimmed();
                if (dato.isEmpty())
                    continue;
                const std::string donde = registro + " DATO" + std::to_string(n) + " '" + dato.toStdString() + "'";
                ASSERT_TRUE(t.entradas.contains(n)) << donde;
                const long e = t.entradas[n];
                const QString valor = dato.toUpper();
                const auto enLista = [&](const QString &tipoLista, long d) {
                    return listas.contains(tipoLista + u'|' + QString::number(d) + u'|' + valor);
                };
                bool bien = true;
                if (e == 2)
                    bien = entero.match(dato).hasMatch();
                else if (e == 3 || e == 8)
                    bien = decimal.match(dato).hasMatch();
                else if (e == 4)
                    bien = QDate::fromString(dato, QStringLiteral("dd/MM/yyyy")).isValid();
                else if (e == 5)
                    bien = enLista(tipo, n);
                else if (e >= 31 && e <= 99)
                    bien = fijas.value(int(e)).contains(valor);
                else if (e >= 101 && e <= 120)
                    bien = enLista(QStringLiteral("SIEMBRA"), e - 100);
                else if (e >= 151 && e <= 199)
                    bien = enLista(QStringLiteral("TRATFP1"), e - 150);
                else if (e >= 201 && e <= 220)
                    bien = enLista(QStringLiteral("TRATFP4"), e - 200);
                else if (e >= 701 && e <= 749)
                    bien = agenda.contains(QString::number(e - 700) + u'|' + valor);
                EXPECT_TRUE(bien) << donde << " (entry kind " << e << ")";
                ++comprobados;
            }
            // The card always writes the order date (dd/mm/yy), never later
            // than the application: the order list and the printed order show it.
            if (tipo == QLatin1String("TRATFA0")) {
                // "yy" reads as 19yy.
                const QDate orden =
                    QDate::fromString(r.Text(QStringLiteral("DATO2")), QStringLiteral("dd/MM/yy")).addYears(100);
                const QDate aplicacion = QDate(1899, 12, 30).addDays(r.Field(QStringLiteral("DIAJUT")).toInt());
                EXPECT_TRUE(orden.isValid()) << registro;
                EXPECT_LE(orden, aplicacion) << registro;
                EXPECT_GT(orden, aplicacion.addDays(-60)) << registro;
            }
            // Treatment rows carry the keys of the treatment records.
            if (tipo.startsWith(QLatin1String("TRATF")))
                continue;
            QString clave = r.Text(QStringLiteral("DIAJUL"));
            if (t.clave > 0) {
                clave = r.Text(QStringLiteral("DATO%1").arg(t.clave)).trimmed();
                if (clave.isEmpty())
                    clave = QStringLiteral("---");
            }
            EXPECT_EQ(r.Text(QStringLiteral("DATOCLAVE")), clave) << registro;
        }
        bd.Cerrar();
    }
    cmn.Cerrar();
    EXPECT_GT(comprobados, 0);
}

// The residue list of a parcel reads the limit column its crop and species
// name: for every species that the crop's species datum offers (its value
// list and, in the other-crops mode, the crop chooser's table) and the
// species of the example's parcels, that column is in the limit table of the
// crop database and of its parcel databases, with sample limits.
TEST_F(Referencia, LimitesDeCadaEspecieOfrecida)
{
    BDatos cmn;
    ASSERT_TRUE(Abre(cmn, QStringLiteral("PVCmn.MDB"), ClaveAux));
    QStringList cultivosOtros;
    for (Recordset o = cmn.AbreStatic(QStringLiteral("SELECT CULTIVO FROM z_CultPvlOtros")); !o.Eof(); o.MoveNext())
        cultivosOtros << o.Text(QStringLiteral("CULTIVO"));
    ASSERT_FALSE(cultivosOtros.isEmpty());
    const auto real = [](const QStringList &columnas, const QString &nombre) {
        for (const QString &c : columnas)
            if (c.compare(nombre, Qt::CaseInsensitive) == 0)
                return c;
        return QString();
    };
    int conEspecie = 0;
    for (const Cultivo &c : Cultivos) {
        Recordset x = cmn.AbreStatic(
            QStringLiteral("SELECT CODDATO FROM X_PARCELAS WHERE NoCULTIVO = %1 AND IDDATO = 52").arg(c.numero));
        const short dato = x.Eof() ? 0 : short(Numero(x.Text(QStringLiteral("CODDATO"))));
        BDatos aux, vacia, ejemplo;
        ASSERT_TRUE(Abre(aux, Auxiliar(c), ClaveAux));
        ASSERT_TRUE(Abre(vacia, Vacia(c), QString())) << c.clave;
        ASSERT_TRUE(Abre(ejemplo, Ejemplo(c), QString())) << c.clave;
        QStringList especies;
        if (dato > 0) {
            ++conEspecie;
            for (Recordset l = aux.AbreStatic(QStringLiteral("SELECT DESCDATO FROM Z_DATOS_PAR WHERE CODDATO = 'P%1'")
                                                  .arg(dato, 2, 10, QLatin1Char('0')));
                 !l.Eof(); l.MoveNext())
                especies << l.Text(QStringLiteral("DESCDATO"));
            EXPECT_FALSE(especies.isEmpty()) << c.clave << ": no species list";
            if (c.numero == Globales::CultivoMulticultivo)
                especies << cultivosOtros;
            for (Recordset p = ejemplo.AbreStatic(QStringLiteral("SELECT DISTINCT DATO%1 FROM D_PARCELAS").arg(dato));
                 !p.Eof(); p.MoveNext()) {
                const QString e = p.Field(0).toString();
                EXPECT_TRUE(especies.contains(e, Qt::CaseInsensitive)) << c.clave << " example species " << e.toStdString();
                especies << e;
            }
        } else {
            especies << QString();
        }
        const QStringList enAux = aux.Columnas(QStringLiteral("LMR")), enVacia = vacia.Columnas(QStringLiteral("LMR"));
        for (const QString &e : std::as_const(especies)) {
            const ColumnasLMR l = EligeColumnasLMR(short(c.numero), dato, e);
            ASSERT_TRUE(l.valida) << c.clave << " " << e.toStdString();
            for (const QString &columna : {l.primera, l.segunda}) {
                if (columna.isEmpty())
                    continue;
                const std::string donde = std::string(c.clave) + " " + e.toStdString() + ": " + columna.toStdString();
                const QString nombre = real(enAux, columna);
                if (nombre.isEmpty()) {
                    ADD_FAILURE() << donde;
                    continue;
                }
                EXPECT_FALSE(real(enVacia, columna).isEmpty()) << donde << " (empty database)";
                Recordset v = aux.AbreStatic(QStringLiteral("SELECT COUNT(*) FROM LMR WHERE [%1] Is Not Null").arg(nombre));
                EXPECT_GT(v.Field(0).toInt(), 0) << donde;
            }
        }
        ejemplo.Cerrar();
        vacia.Cerrar();
        aux.Cerrar();
    }
    cmn.Cerrar();
    EXPECT_GT(conEspecie, 0);
}

// Each example opens as a parcel database of its own crop.
TEST_F(Referencia, EjemplosSeLeenConLeeVersionBD)
{
    using namespace Globales;
    CopiaCarpetaPrograma();
    ASSERT_EQ(AbreBDAuxComun(), 1);
    for (const Cultivo &c : Cultivos) {
        NoCultivoActual = static_cast<short>(c.numero);
        NomCultivo = CultivoBD = CultivoAct = CultivoRecursos = QString::fromLatin1(c.clave);
        ModoInicio = 0;
        ASSERT_EQ(AbreBDAuxCultivo(), 1) << c.clave;
        BDatos bd;
        ASSERT_TRUE(Abre(bd, Ejemplo(c), QString())) << c.clave;
        LimpiaMensajes();
        LeeVersionBD(bd);
        EXPECT_EQ(UltVersBD, QStringLiteral("000")) << c.clave;
        EXPECT_EQ(UltActBD, QStringLiteral("0.60")) << c.clave;
        EXPECT_TRUE(Mensajes::Mostrados().isEmpty()) << c.clave;
        // The example ships its value lists empty; the first reading brings
        // the crop's residue limits.
        Recordset lmr = bd.AbreStatic(QStringLiteral("SELECT COUNT(*) FROM LMR"));
        Recordset lmrAux = BDAux.AbreStatic(QStringLiteral("SELECT COUNT(*) FROM LMR"));
        EXPECT_GT(lmrAux.Field(0).toInt(), 0) << c.clave;
        EXPECT_EQ(lmr.Field(0).toInt(), lmrAux.Field(0).toInt()) << c.clave;
        bd.Cerrar();
        BDAux.Cerrar();
    }
    BDCmn.Cerrar();
}

// What the crop databases share with the common database: the operation
// catalogue puts the treatments last and the three incidence and
// purchase-or-sale types just before them, and
// every analysis type has its description rows.
TEST_F(Referencia, CoherenciaConLaBaseComun)
{
    BDatos cmn;
    ASSERT_TRUE(Abre(cmn, QStringLiteral("PVCmn.MDB"), ClaveAux));
    for (const Cultivo &c : Cultivos) {
        Recordset o = cmn.AbreStatic(
            QStringLiteral("SELECT * FROM B_OPCcmn WHERE NoCULTIVO = %1 ORDER BY NORDEN").arg(c.numero));
        QStringList tipos;
        bool trat = false;
        int orden = 0;
        for (; !o.Eof(); o.MoveNext()) {
            const QString t = o.Text(QStringLiteral("TIPOMUESTREO"));
            EXPECT_EQ(o.Field(QStringLiteral("NORDEN")).toInt(), ++orden) << c.clave;
            if (t.startsWith(QLatin1String("TRAT")))
                trat = true;
            else {
                EXPECT_FALSE(trat) << c.clave << ": " << t.toStdString() << " after the treatments";
                tipos << t;
            }
        }
        ASSERT_GE(tipos.size(), 4) << c.clave;
        for (const QString &t : tipos.mid(tipos.size() - 3))
            EXPECT_TRUE(t == QLatin1String("INCID01") || t.startsWith(u'X')) << c.clave << " " << t.toStdString();
        for (const QString &t : tipos.first(tipos.size() - 3))
            EXPECT_FALSE(t == QLatin1String("INCID01") || t.startsWith(u'X')) << c.clave << " " << t.toStdString();

        BDatos aux;
        ASSERT_TRUE(Abre(aux, Auxiliar(c), ClaveAux));
        Recordset a = aux.AbreStatic(QStringLiteral("SELECT * FROM B_ANALISIS ORDER BY NORDEN"));
        for (; !a.Eof(); a.MoveNext()) {
            Recordset x = cmn.AbreStatic(QStringLiteral("SELECT * FROM X_ANALISIS WHERE TIPOMUESTREO = '%1'")
                                             .arg(a.Text(QStringLiteral("TIPOMUESTREO"))));
            EXPECT_FALSE(x.Eof()) << c.clave << " " << a.Text(QStringLiteral("TIPOMUESTREO")).toStdString();
        }
        aux.Cerrar();
    }
    cmn.Cerrar();
}

// What the application card reads for every crop: the value lists of its
// list-kind header data in the empty and example parcel databases, and a
// register with authorised formulations, integrated-production uses and
// crop patterns under the crop's regulation code.
TEST_F(Referencia, FichaDeAplicacionDeCadaCultivo)
{
    BDatos cmn;
    ASSERT_TRUE(Abre(cmn, QStringLiteral("PVCmn.MDB"), ClaveAux));
    QList<int> conLista;
    for (Recordset a = cmn.AbreStatic(QStringLiteral("SELECT CODDATO FROM X_APLIC WHERE CODDATO LIKE 'A*' AND "
                                                     "FILADATO > 0 AND TIPOENTRADA = 5"));
         !a.Eof(); a.MoveNext())
        conLista << Numero(a.Text(QStringLiteral("CODDATO")));
    ASSERT_FALSE(conLista.isEmpty());
    const auto cuenta = [](BDatos &bd, const QString &sql, const QVariantList &valores) {
        Recordset rs = bd.AbreStatic(sql, valores);
        return rs.Field(0).toInt();
    };
    for (const Cultivo &c : Cultivos) {
        for (const QString &archivo : {Vacia(c), Ejemplo(c)}) {
            BDatos bd;
            ASSERT_TRUE(Abre(bd, archivo, QString())) << archivo.toStdString();
            for (int n : conLista)
                EXPECT_GT(cuenta(bd, QStringLiteral("SELECT COUNT(*) FROM Z_DATOS_OPC WHERE TIPOOPC = 'TRATFA0' AND "
                                                    "CODDATO = ?"),
                                 {n}),
                          0)
                    << archivo.toStdString() << " dato " << n;
            bd.Cerrar();
        }
        const QString reglamento =
            QStringLiteral("%1").arg(c.numero, 2, 10, QLatin1Char('0')) + QString::fromLatin1(c.clave).left(5);
        const QString columna = QStringLiteral("k") + reglamento;
        ASSERT_TRUE(cmn.ExisteColumna(QStringLiteral("P1FORMCULT"), columna)) << c.clave;
        EXPECT_GT(cuenta(cmn, QStringLiteral("SELECT COUNT(*) FROM P1FORMCULT WHERE [%1] Is Not Null").arg(columna), {}), 0)
            << c.clave;
        EXPECT_GT(cuenta(cmn, QStringLiteral("SELECT COUNT(*) FROM P_PROD_PI INNER JOIN P1PRODUCTOS ON "
                                             "P_PROD_PI.MATERIA_ACTIVA = P1PRODUCTOS.MATERIA_ACTIVA WHERE Reglamento = ?"),
                         {reglamento}),
                  0)
            << c.clave;
        EXPECT_GT(cuenta(cmn, QStringLiteral("SELECT COUNT(*) FROM zz_CultivosReglamento WHERE CODREGLAMENTO = ?"),
                         {reglamento}),
                  0)
            << c.clave;
    }
    // The register is sample data and says so.
    EXPECT_EQ(cuenta(cmn, QStringLiteral("SELECT COUNT(*) FROM P1PRODUCTOS WHERE TITULAR <> 'DATOS DE EJEMPLO'"), {}), 0);
    EXPECT_EQ(cuenta(cmn, QStringLiteral("SELECT COUNT(*) FROM PRODUCTOSTIPOS WHERE CODDATO LIKE 'P0#'"), {}), 9);
    cmn.Cerrar();
}

// The seasonal graph draws every datum: phenological stages as presence
// bands, the rest as lines, each in a colour of the palette other than the
// graph's grey and white backgrounds.
TEST_F(Referencia, CurvasDeLaGraficaEstacionalDeCadaDato)
{
    for (const Cultivo &c : Cultivos) {
        BDatos bd;
        ASSERT_TRUE(Abre(bd, Auxiliar(c), ClaveAux)) << c.clave;
        Recordset r = bd.AbreStatic(QStringLiteral("SELECT * FROM X_ELABORADOS"));
        ASSERT_FALSE(r.Eof()) << c.clave;
        for (; !r.Eof(); r.MoveNext()) {
            const QString dato = c.clave + QLatin1Char(' ') + r.Text(QStringLiteral("CODDATO"));
            const int color = r.Field(QStringLiteral("CURVACOLOR")).toInt();
            EXPECT_TRUE(color >= 1 && color <= 14 && color != 7) << dato.toStdString();
            EXPECT_GE(r.Field(QStringLiteral("CURVAGROSOR")).toInt(), 1) << dato.toStdString();
            EXPECT_EQ(r.Field(QStringLiteral("CURVATIPO")).toInt(), r.Text(QStringLiteral("TIPOMUESTREO")) == "F" ? 7 : 0)
                << dato.toStdString();
        }
        bd.Cerrar();
    }
}

// The decision sets name what the graph window can draw: a decision of the
// list (or "ZZZ", every decision) and a further decision that exists; a
// sampling type of the crop with its flagged data listed for the graph; a
// climate datum of the list; an operation type of the crop's catalogue that
// the operation list offers; a parcel datum column of the parcel database
// with its label before or after the value. Each decision has rows of its
// own.
TEST_F(Referencia, DecisionesNombranDatosQueExisten)
{
    BDatos cmn;
    ASSERT_TRUE(Abre(cmn, QStringLiteral("PVCmn.MDB"), ClaveAux));
    int datosClima = 0;
    for (Recordset r = cmn.AbreStatic(QStringLiteral("SELECT * FROM X_CLIMA")); !r.Eof(); r.MoveNext())
        if (!r.Text(QStringLiteral("DesDato")).isEmpty())
            ++datosClima;
    int conDecisiones = 0;
    for (const Cultivo &c : Cultivos) {
        BDatos aux, vacia;
        ASSERT_TRUE(Abre(aux, Auxiliar(c), ClaveAux)) << c.clave;
        ASSERT_TRUE(Abre(vacia, Vacia(c), QString())) << c.clave;
        QSet<QString> decisiones;
        QStringList tipos;
        for (Recordset b = aux.AbreStatic(QStringLiteral("SELECT * FROM B_DECISIONES")); !b.Eof(); b.MoveNext()) {
            decisiones.insert(b.Text(QStringLiteral("DECISION")).toUpper());
            tipos << b.Text(QStringLiteral("TIPO"));
        }
        for (const QString &t : std::as_const(tipos))
            EXPECT_TRUE(t.isEmpty() || decisiones.contains(t.toUpper())) << c.clave << " TIPO " << t.toStdString();
        if (!decisiones.isEmpty())
            ++conDecisiones;
        QStringList muestreos;
        for (Recordset m = aux.AbreStatic(QStringLiteral("SELECT * FROM B_MUESTREOS ORDER BY NORDEN")); !m.Eof();
             m.MoveNext())
            muestreos << m.Text(QStringLiteral("TIPOMUESTREO"));
        const auto listado = [&](const QString &tipo, int n) {
            return !aux.AbreStatic(QStringLiteral("SELECT * FROM X_ELABORADOS WHERE TIPOMUESTREO = ? AND CODDATO = ? "
                                                  "AND NORDEN > 0"),
                                   {tipo, tipo + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'))})
                        .Eof();
        };
        const auto banderas = [](const QString &datos) {
            QList<int> n;
            for (int i = 0; i < datos.size(); ++i)
                if (datos[i] == u'1')
                    n << i + 1;
                else
                    EXPECT_EQ(datos[i], u'0') << datos.toStdString();
            return n;
        };
        QSet<QString> conFilas;
        for (Recordset x = aux.AbreStatic(QStringLiteral("SELECT * FROM X_DECISIONES ORDER BY DECISION, NORDEN"));
             !x.Eof(); x.MoveNext()) {
            const QString decision = x.Text(QStringLiteral("DECISION"));
            conFilas.insert(decision.toUpper());
            const QString tipo = x.Text(QStringLiteral("TIPODATO"));
            const QString datos = x.Text(QStringLiteral("DATOS"));
            const int numero = x.Field(QStringLiteral("NoMUESTREO")).toInt();
            const int anio = x.Field(QStringLiteral("DEAÑO")).toInt();
            const std::string fila = std::string(c.clave) + " " + decision.toStdString() + " " + tipo.toStdString()
                                     + " " + datos.toStdString();
            EXPECT_TRUE(decision == QLatin1String("ZZZ") || decisiones.contains(decision.toUpper())) << fila;
            if (tipo == QLatin1String("MUESTREO")) {
                ASSERT_TRUE(numero >= 1 && numero <= muestreos.size()) << fila;
                const QList<int> n = banderas(datos);
                EXPECT_FALSE(n.isEmpty()) << fila;
                for (int i : n)
                    EXPECT_TRUE(listado(muestreos[numero - 1], i)) << fila << " dato " << i;
                EXPECT_TRUE(anio >= -5 && anio <= 5) << fila;
            } else if (tipo == QLatin1String("CLIMA")) {
                const QList<int> n = banderas(datos);
                EXPECT_FALSE(n.isEmpty()) << fila;
                for (int i : n)
                    EXPECT_LE(i, datosClima) << fila;
            } else if (tipo == QLatin1String("OPC")) {
                EXPECT_FALSE(datos.startsWith(u'X') || datos == QLatin1String("INCID01")) << fila;
                EXPECT_FALSE(cmn.AbreStatic(QStringLiteral("SELECT * FROM B_OPCcmn WHERE NoCULTIVO = ? AND "
                                                           "TIPOMUESTREO = ?"),
                                            {c.numero, datos})
                                 .Eof())
                    << fila;
            } else if (tipo == QLatin1String("PARCELA")) {
                EXPECT_TRUE(vacia.ExisteColumna(QStringLiteral("D_PARCELAS"), QStringLiteral("DATO%1").arg(numero)))
                    << fila;
                EXPECT_TRUE(anio == 0 || anio == 1) << fila;
            } else {
                ADD_FAILURE() << fila << ": row kind";
            }
        }
        for (const QString &d : std::as_const(decisiones))
            EXPECT_TRUE(conFilas.contains(d)) << c.clave << " " << d.toStdString() << " without rows";
        aux.Cerrar();
        vacia.Cerrar();
    }
    EXPECT_GT(conDecisiones, 0);
    cmn.Cerrar();
}

// The examples' products read as their names say: "2,5 EC" is a richness
// of 2,5 % in an EC formulation; the safety periods are days and differ
// between the products of one example. Each is of the register type its
// treatment lines name ("1" to "9", the type "P0" and it in the common
// database), so the product lists of that type show it.
TEST_F(Referencia, ProductosDeLosEjemplosComoDicenSusNombres)
{
    BDatos cmn;
    ASSERT_TRUE(Abre(cmn, QStringLiteral("PVCmn.MDB"), ClaveAux));
    static const QRegularExpression nombre(QStringLiteral("^\\S.* (\\d+(?:,\\d+)?)(%)? ?([A-Z]{2})? "));
    static const QRegularExpression plazo(QStringLiteral("^\\d+ días$"));
    int vistos = 0;
    for (const Cultivo &c : Cultivos) {
        if (!QFileInfo::exists(Construido(Ejemplo(c))))
            continue;
        BDatos bd;
        ASSERT_TRUE(Abre(bd, Ejemplo(c), QString())) << c.clave;
        QSet<QString> plazos;
        int filas = 0;
        for (Recordset rs = bd.AbreStatic(QStringLiteral("SELECT * FROM PRODUCTOS")); !rs.Eof(); rs.MoveNext(), ++filas) {
            const QString n = rs.Text(QStringLiteral("NOMBRE_COMERCIAL"));
            const QString riqueza = rs.Text(QStringLiteral("RIQUEZA"));
            const QRegularExpressionMatch m = nombre.match(n);
            ASSERT_TRUE(m.hasMatch()) << c.clave << " " << n.toStdString();
            EXPECT_TRUE(riqueza.startsWith(m.captured(1) + QLatin1Char('%'))) << n.toStdString() << " " << riqueza.toStdString();
            if (!m.captured(3).isEmpty()) {
                EXPECT_TRUE(riqueza.endsWith(QLatin1Char(' ') + m.captured(3)))
                    << n.toStdString() << " " << riqueza.toStdString();
            }
            const QString p = rs.Text(QStringLiteral("PLAZOSEG"));
            EXPECT_TRUE(plazo.match(p).hasMatch()) << n.toStdString() << " " << p.toStdString();
            plazos.insert(p);
            EXPECT_FALSE(rs.Text(QStringLiteral("NoREGISTRO")).isEmpty()) << n.toStdString();
            const QString tipo = rs.Text(QStringLiteral("CODDATO"));
            const QStringList lineas = FilasTexto(
                bd, "SELECT DISTINCT DATO2 FROM D_OPC WHERE TIPOMUESTREO LIKE 'TRATFP*' AND DATO3 = '" + n + "'");
            EXPECT_EQ(lineas.size(), 1) << n.toStdString();
            EXPECT_EQ(FilasTexto(cmn, "SELECT ANUAL FROM PRODUCTOSTIPOS WHERE CODDATO = 'P0" + tipo + "'"), lineas)
                << n.toStdString() << " " << tipo.toStdString();
        }
        EXPECT_EQ(plazos.size(), filas) << c.clave;
        vistos += filas;
        bd.Cerrar();
    }
    EXPECT_GT(vistos, 0);
    cmn.Cerrar();
}

// The alert network's addresses and crop codes the exports and the station
// dialog read: a province row for every province of the network, with the
// crop columns filled where the export reads them, and a crop code for every
// crop key and every species of the crops that look codes up by species.
TEST_F(Referencia, RedDeAlertaDireccionesYCodigosDeCultivo)
{
    BDatos cmn;
    ASSERT_TRUE(Abre(cmn, QStringLiteral("PVCmn.MDB"), ClaveAux));
    const QStringList provincias{"04", "11", "14", "18", "21", "23", "29", "41"};
    EXPECT_EQ(FilasTexto(cmn, "SELECT CODPROVINCIA FROM Z_CORREOS ORDER BY CODPROVINCIA"), provincias);
    static const QRegularExpression direccion(QStringLiteral("^[a-z.]+@example\\.org$"));
    for (const QString &p : provincias)
        EXPECT_TRUE(direccion.match(FilasTexto(cmn, "SELECT DIRCORREO FROM Z_CORREOS WHERE CODPROVINCIA = '" + p + "'")
                                        .value(0))
                        .hasMatch())
            << p.toStdString();
    const QMap<QString, QStringList> columnas{{"41", {"Algodon", "Olivo", "Arroz", "Remolacha"}}, {"04", {"Horticolas"}}};
    for (auto i = columnas.cbegin(); i != columnas.cend(); ++i)
        for (const QString &col : i.value()) {
            const QString v = FilasTexto(cmn, "SELECT [" + col + "] FROM Z_CORREOS WHERE CODPROVINCIA = '" + i.key() + "'")
                                  .value(0);
            EXPECT_TRUE(direccion.match(v).hasMatch()) << i.key().toStdString() << " " << col.toStdString();
            EXPECT_NE(v, FilasTexto(cmn, "SELECT DIRCORREO FROM Z_CORREOS WHERE CODPROVINCIA = '" + i.key() + "'").value(0));
        }

    static const QRegularExpression codigo(QStringLiteral("^\\d\\d$"));
    QSet<QString> codigos;
    const auto codigoDe = [&](const QString &desc) {
        const QStringList r = FilasTexto(cmn, "SELECT DISTINCT CODVORN FROM Z_zCULTIVOS WHERE DESCVORN = '" + desc + "'");
        EXPECT_EQ(r.size(), 1) << desc.toStdString();
        EXPECT_TRUE(codigo.match(r.value(0)).hasMatch()) << desc.toStdString();
        return r.value(0);
    };
    for (const Cultivo &c : Cultivos) {
        if (c.numero != 4 && c.numero != 10) {
            codigos.insert(codigoDe(QString::fromLatin1(c.clave)));
            continue;
        }
        // The species list of the crop's species datum.
        BDatos aux;
        ASSERT_TRUE(Abre(aux, Auxiliar(c), ClaveAux));
        const QString dato =
            FilasTexto(cmn, QStringLiteral("SELECT CODDATO FROM X_PARCELAS WHERE NoCULTIVO = %1 AND IDDATO = 52").arg(c.numero))
                .value(0);
        ASSERT_FALSE(dato.isEmpty()) << c.clave;
        const QStringList especies = FilasTexto(aux, "SELECT DESCDATO FROM Z_DATOS_PAR WHERE CODDATO = '" + dato + "'");
        ASSERT_FALSE(especies.isEmpty()) << c.clave;
        for (const QString &e : especies)
            codigos.insert(codigoDe(e));
        aux.Cerrar();
    }
    // One code per crop or species.
    EXPECT_EQ(codigos.size(), 21 + 4 + 8);
    cmn.Cerrar();
}
