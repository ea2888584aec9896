#include "entornoprueba.h"

#include "platform/bdatos.h"

#include <QDir>

// What the parcel-group and enclosure windows read from PVCmn.MDB: every
// crop offers searchable parcel data, among them its farm holder, and the
// land uses are listed by a two-letter code.

namespace {

class PVCmnRecintos : public EntornoPrueba
{
protected:
    void SetUp() override
    {
        EntornoPrueba::SetUp();
        const QString ruta = QDir(CopiaCarpetaPrograma({QStringLiteral("PVCmn.MDB")})).filePath(QStringLiteral("PVCmn.MDB"));
        ASSERT_EQ(m_bd.Abrir(ruta, QStringLiteral(PARVEL_CLAVE_AUX)), 1);
    }
    void TearDown() override
    {
        m_bd.Cerrar();
        EntornoPrueba::TearDown();
    }
    int Cuenta(const QString &sql)
    {
        Recordset rs = m_bd.AbreStatic(sql);
        return rs.Eof() ? 0 : rs.Field(0).toInt();
    }

    BDatos m_bd;
};

} // namespace

TEST_F(PVCmnRecintos, DatosDeBusquedaYUsosSIGPAC)
{
    for (int c = 0; c < 23; ++c) {
        SCOPED_TRACE(c);
        EXPECT_GE(Cuenta(QStringLiteral("SELECT COUNT(*) FROM X_PARCELAS WHERE NoCULTIVO = %1 AND CAMPOEXPORTA = True").arg(c)),
                  3);
        EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM X_PARCELAS WHERE NoCULTIVO = %1 AND CAMPOEXPORTA = True "
                                        "AND CAMPOAGENDA = 3").arg(c)),
                  1);
    }
    EXPECT_GE(Cuenta(QStringLiteral("SELECT COUNT(*) FROM Usos_SIGPAC")), 20);
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM Usos_SIGPAC WHERE Len(CODIGO) <> 2 OR DESCRIPCION Is Null "
                                    "OR TIPO Is Null")),
              0);
}
