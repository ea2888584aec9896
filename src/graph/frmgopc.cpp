/*
 * Runs the modal dialog that edits one operation icon: its picture, its height and its caption.
 * Mostrar loads the caller's values into the widgets, runs the dialog and copies the results back
 * on acceptance. The picture path and the caption position are kept in m_ruta and m_textPos, which
 * muestraIconoOpc and colocaTextoIcono update along with what is shown, while the height and the
 * caption text are read from their widgets at the end. The path "~DEF" stands for the icon's
 * default picture.
 */
#include "frmgopc.h"

#include "core/archivos.h"
#include "core/estadoventana.h"
#include "graph/grafica.h"
#include "platform/carpetaprograma.h"
#include "platform/dialogoarchivo.h"
#include "platform/mensajes.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmGOpc::frmGOpc(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGOpc"));
    setWindowTitle(QStringLiteral("Edición Icono de Operación"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *raiz = new QVBoxLayout(this);
    auto *marco = new QGroupBox(QStringLiteral("Icono operación"), this);
    auto *rej = new QGridLayout(marco);
    m_imgOpc = new QLabel(marco);
    m_imgOpc->setObjectName(QStringLiteral("imgOpc"));
    m_imgOpc->setFixedSize(32, 32);
    m_imgOpc->setScaledContents(true);
    auto *cambia = new QPushButton(QStringLiteral("Cambiar Icono..."), marco);
    cambia->setObjectName(QStringLiteral("cmdCambioIco"));
    auto *defecto = new QPushButton(QStringLiteral("Icono por defecto"), marco);
    defecto->setObjectName(QStringLiteral("cdmDefIco"));
    rej->addWidget(m_imgOpc, 0, 0, 2, 1);
    rej->addWidget(cambia, 0, 1);
    rej->addWidget(defecto, 1, 1);
    m_txtIcoText = new QLineEdit(marco);
    m_txtIcoText->setObjectName(QStringLiteral("txtIcoText"));
    m_txtIcoText->setMinimumWidth(220);
    rej->addWidget(m_txtIcoText, 2, 0, 1, 2);
    auto *imprime = new QGroupBox(QStringLiteral("Imprimir texto"), marco);
    auto *opc = new QVBoxLayout(imprime);
    const char *textos[] = {"Sin Texto", "Sobre el Icono", "Bajo el Icono"};
    for (short i = 0; i <= 2; ++i) {
        m_optPos[size_t(i)] = new QRadioButton(QString::fromUtf8(textos[i]), imprime);
        m_optPos[size_t(i)]->setObjectName(QStringLiteral("optIcoPosicion%1").arg(i));
        opc->addWidget(m_optPos[size_t(i)]);
        connect(m_optPos[size_t(i)], &QRadioButton::clicked, this, [this, i] { colocaTextoIcono(i); });
    }
    m_optPos[0]->setChecked(true);
    rej->addWidget(imprime, 0, 2, 3, 1);
    rej->addWidget(new QLabel(QStringLiteral("Posición Y del Icono:"), marco), 3, 0, 1, 2);
    m_cmbPosicion = new QComboBox(marco);
    m_cmbPosicion->setObjectName(QStringLiteral("cmbPosicion"));
    // Rows run from height 10 down to 0, so a row is 10 minus its height: height 6 sits in row 4.
    // Mostrar relies on this order in both directions.
    m_cmbPosicion->addItems({QStringLiteral("10 (Arriba)"), QStringLiteral("  9"), QStringLiteral("  8"),
                             QStringLiteral("  7"), QStringLiteral("  6 (Centro - Arriba)"),
                             QStringLiteral("  5 (Centro - Abajo)"), QStringLiteral("  4"), QStringLiteral("  3"),
                             QStringLiteral("  2"), QStringLiteral("  1 (Abajo)"), QStringLiteral("  0 (Oculto)")});
    rej->addWidget(m_cmbPosicion, 3, 2);
    raiz->addWidget(marco);

    auto *botones = new QHBoxLayout;
    botones->addStretch(1);
    auto *aceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    aceptar->setObjectName(QStringLiteral("cmdAceptar"));
    aceptar->setDefault(true);
    auto *cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("cmdCancelar"));
    auto *ayuda = new QPushButton(QStringLiteral("Ayuda"), this);
    ayuda->setObjectName(QStringLiteral("cmdAyuda"));
    // Without this, one of these buttons would become the default while focused and Enter would
    // press it instead of Aceptar.
    for (auto *b : {cancelar, ayuda, cambia, defecto})
        b->setAutoDefault(false);
    botones->addWidget(aceptar);
    botones->addWidget(cancelar);
    botones->addWidget(ayuda);
    raiz->addLayout(botones);

    connect(aceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(ayuda, &QPushButton::clicked, this, [this] { MuestraAyuda(this, Globales::ArchivoAyuda, 15, 6450); });
    connect(defecto, &QPushButton::clicked, this, [this] { muestraIconoOpc(QStringLiteral("~DEF")); });
    connect(cambia, &QPushButton::clicked, this, [this] {
        const QString ruta = DialogoArchivo::Abrir(this, QStringLiteral("Seleccionar Icono "),
                                                   QDir(CarpetaPrograma::Ruta()).filePath(QStringLiteral("IMAGES")),
                                                   QStringLiteral("Iconos (*.ICO)|*.ICO"));
        // A cancelled choice keeps the picture shown.
        if (!ruta.isEmpty())
            muestraIconoOpc(ruta);
    });
}

// Leaves m_ruta either as "~DEF" or as a file that was read as a picture. m_numIco must be set
// first, since it selects the default picture.
void frmGOpc::muestraIconoOpc(const QString &ruta)
{
    m_ruta = ruta;
    QImage imagen;
    if (m_ruta != QLatin1String("~DEF")) {
        // A missing file falls back to the default without a message; a file that exists but
        // cannot be read also warns the user.
        if (!QFileInfo(m_ruta).isFile()) {
            m_ruta = QStringLiteral("~DEF");
        } else {
            // Only a file that reads as a picture is taken.
            imagen = ImagenDeArchivo(m_ruta);
            if (imagen.isNull()) {
                Mensajes::MsgBox(QStringLiteral("Imagen no válida"), Mensajes::vbExclamation);
                m_ruta = QStringLiteral("~DEF");
            }
        }
    }
    // Tested again rather than in an else, because the checks above may just have turned the path
    // into "~DEF".
    if (m_ruta == QLatin1String("~DEF"))
        imagen = ImagenIconoOperacion(m_numIco);
    m_imgOpc->setPixmap(QPixmap::fromImage(imagen));
}

// Hiding the field does not clear it, so a caption typed earlier returns when another position is
// picked and is still handed back by Mostrar with position 0.
void frmGOpc::colocaTextoIcono(short pos)
{
    m_textPos = pos;
    m_txtIcoText->setVisible(pos != 0);
    if (pos != 0)
        m_txtIcoText->setFocus();
}

short frmGOpc::Mostrar(short NumIco, QString &icopath, short &IcoPosicion, short &TextPosicion, QString &IcoText)
{
    m_numIco = NumIco;
    muestraIconoOpc(icopath);
    m_txtIcoText->setText(IcoText);
    // An out-of-range position would index past m_optPos: 5 becomes 2 and -1 becomes 0.
    const short pos = std::clamp<short>(TextPosicion, 0, 2);
    m_optPos[size_t(pos)]->setChecked(true);
    // setChecked emits no clicked signal, so the handler is called by hand to set m_textPos and
    // the field's visibility.
    colocaTextoIcono(pos);
    // Height 7 selects row 3; 15 is first held to 10 and selects row 0.
    m_cmbPosicion->setCurrentIndex(10 - std::clamp<short>(IcoPosicion, 0, 10));
    if (exec() != QDialog::Accepted)
        return 0;
    // This can differ from the path passed in even if the user changed nothing, since an unusable
    // file was replaced by "~DEF" on loading.
    icopath = m_ruta;
    IcoPosicion = short(10 - m_cmbPosicion->currentIndex());
    TextPosicion = m_textPos;
    IcoText = m_txtIcoText->text();
    return 1;
}
