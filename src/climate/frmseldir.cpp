#include "frmseldir.h"

#include "platform/mensajes.h"
#include "platform/twips.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStorageInfo>
#include <QTimer>
#include <QTreeView>

frmSelDir::frmSelDir(QWidget *padre) : QDialog(padre)
{
    setWindowTitle(QStringLiteral("Selección de carpeta"));
    setFixedSize(PixelesDeTwips(QSize(5490, 4230)));
    const auto lugar = [this](QWidget *w, int x, int y, int an, int al) {
        w->setParent(this);
        w->setGeometry(PixelesDeTwips(x, y, an, al));
    };
    m_label1 = new QLabel;
    m_label1->setWordWrap(true);
    m_label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lugar(m_label1, 240, 150, 5100, 735);
    auto *label3 = new QLabel(QStringLiteral("Localización:"));
    lugar(label3, 1140, 915, 3285, 225);
    m_txtPath = new QLineEdit;
    m_txtPath->setReadOnly(true);
    lugar(m_txtPath, 1140, 1140, 3285, 300);
    m_modelo = new QFileSystemModel(this);
    m_modelo->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_modelo->setRootPath(QString());
    m_dir1 = new QTreeView;
    m_dir1->setModel(m_modelo);
    for (int c = 1; c < m_modelo->columnCount(); ++c)
        m_dir1->hideColumn(c);
    m_dir1->header()->hide();
    m_dir1->header()->setStretchLastSection(false);
    lugar(m_dir1, 1140, 1500, 3285, 1215);
    auto *unidades = new QLabel(QStringLiteral("Unidad:"));
    lugar(unidades, 1140, 2880, 3285, 225);
    m_drive1 = new QComboBox;
    lugar(m_drive1, 1140, 3120, 3285, 315);
    for (const QStorageInfo &v : QStorageInfo::mountedVolumes())
        if (v.isValid() && v.isReady() && m_drive1->findText(QDir::toNativeSeparators(v.rootPath())) < 0)
            m_drive1->addItem(QDir::toNativeSeparators(v.rootPath()), v.rootPath());
    if (m_drive1->count() == 0)
        m_drive1->addItem(QDir::toNativeSeparators(QDir::rootPath()), QDir::rootPath());
    m_aceptar = new QPushButton(QStringLiteral("Aceptar"));
    lugar(m_aceptar, 3165, 3825, 1005, 360);
    m_cancelar = new QPushButton(QStringLiteral("Cancelar"));
    lugar(m_cancelar, 4365, 3825, 1005, 360);
    m_aceptar->setAutoDefault(false);
    m_cancelar->setAutoDefault(false);

    // The model reads and sorts folders in the background: the rows above
    // the folder shown arrive after it was chosen, and push it out of sight
    // unless the tree scrolls to it again as they come in on its way.
    const auto vuelve = [this] {
        QTimer::singleShot(0, this, [this] {
            if (m_dir1->currentIndex().isValid())
                m_dir1->scrollTo(m_dir1->currentIndex());
        });
    };
    connect(m_modelo, &QAbstractItemModel::rowsInserted, this, [this, vuelve](const QModelIndex &padre) {
        for (QModelIndex p = m_dir1->currentIndex().parent(); p.isValid(); p = p.parent())
            if (p == padre)
                return vuelve();
    });
    connect(m_modelo, &QAbstractItemModel::layoutChanged, this, vuelve);
    // A long folder name widens the column, which then scrolls, rather than
    // being cut.
    const auto ensancha = [this] {
        QTimer::singleShot(0, this, [this] {
            m_dir1->resizeColumnToContents(0);
            if (m_dir1->columnWidth(0) < m_dir1->viewport()->width())
                m_dir1->setColumnWidth(0, m_dir1->viewport()->width());
        });
    };
    connect(m_modelo, &QFileSystemModel::directoryLoaded, this, ensancha);
    connect(m_dir1, &QTreeView::expanded, this, ensancha);
    connect(m_dir1, &QTreeView::collapsed, this, ensancha);
    connect(m_drive1, &QComboBox::activated, this, &frmSelDir::eligeUnidad);
    connect(m_dir1, &QTreeView::clicked, this, [this](const QModelIndex &i) { AbreCarpeta(m_modelo->filePath(i)); });
    connect(m_aceptar, &QPushButton::clicked, this, &frmSelDir::aceptar);
    connect(m_cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

bool frmSelDir::AbreCarpeta(const QString &Carpeta, bool Avisar)
{
    const QFileInfo info(Carpeta);
    if (Carpeta.isEmpty() || !info.isDir() || !info.isReadable()) {
        if (Avisar) {
            Mensajes::MsgBox(QStringLiteral("No se puede leer la carpeta ") + QDir::toNativeSeparators(Carpeta),
                             Mensajes::vbExclamation);
            m_txtPath->clear();
        }
        return false;
    }
    const QString ruta = info.absoluteFilePath();
    const QModelIndex i = m_modelo->index(ruta);
    m_dir1->setCurrentIndex(i);
    m_dir1->expand(i);
    m_dir1->scrollTo(i);
    m_txtPath->setText(QDir::toNativeSeparators(ruta));
    return true;
}

void frmSelDir::eligeUnidad(int indice)
{
    AbreCarpeta(m_drive1->itemData(indice).toString());
}

void frmSelDir::aceptar()
{
    QString r = QDir::fromNativeSeparators(m_txtPath->text());
    if (r.size() > 1 && r.endsWith(QLatin1Char('/')))
        r.chop(1);
    m_resultado = r;
    accept();
}

QString frmSelDir::Mostrar(const QString &Titulo, const QString &PathIni)
{
    m_label1->setText(QString(Titulo).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    bool abierta = false;
    if (!PathIni.isEmpty()) {
        // The volume holding the folder, then the folder itself; a folder that
        // no longer exists leaves the lists where they are, without a word.
        const QString volumen = QStorageInfo(PathIni).rootPath();
        const int i = m_drive1->findData(volumen);
        if (i >= 0)
            m_drive1->setCurrentIndex(i);
        abierta = AbreCarpeta(PathIni, false);
    }
    if (!abierta)
        AbreCarpeta(QDir::currentPath(), false);
    m_resultado.clear();
    exec();
    return m_resultado;
}
