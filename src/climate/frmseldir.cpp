/*
 * Lets the user pick a folder in a modal dialog and hands its path back as a string, empty when
 * the dialog is cancelled. The tree starts with a single root row and reads a folder's children
 * from disk only when the row is first needed. Highlighting a row or choosing a drive ends in
 * muestraCarpeta, which checks the folder and writes its path in the read-only text box. That box
 * holds the current choice: accepting the dialog takes the result from it, not from the tree.
 */
#include "frmseldir.h"

#include "platform/mensajes.h"
#include "platform/twips.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeWidget>

namespace {

// The full path a row of the tree stands for.
constexpr int RolRuta = Qt::UserRole;
// True once the row's folders are read.
constexpr int RolLeida = Qt::UserRole + 1;

QString rutaDe(const QTreeWidgetItem *fila)
{
    // A null row gives an empty path, which muestraCarpeta rejects.
    return fila ? fila->data(0, RolRuta).toString() : QString();
}

} // namespace

frmSelDir::frmSelDir(QWidget *padre) : QDialog(padre)
{
    setWindowTitle(QStringLiteral("Selección de carpeta"));
    setFixedSize(PixelesDeTwips(QSize(5490, 4230)));
    // Positions and sizes are given in twips and converted here; setParent also makes the dialog
    // the owner of the control.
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
    m_txtPath->setObjectName(QStringLiteral("txtPath"));
    m_txtPath->setReadOnly(true);
    lugar(m_txtPath, 1140, 1140, 3285, 300);
    // The folders are read when a row opens, in one go and sorted once, so
    // the rows never move under the user's pointer or keys.
    m_dir1 = new QTreeWidget;
    m_dir1->setObjectName(QStringLiteral("Dir1"));
    m_dir1->setColumnCount(1);
    m_dir1->setHeaderHidden(true);
    m_dir1->header()->setStretchLastSection(false);
    m_dir1->setSelectionMode(QAbstractItemView::SingleSelection);
    lugar(m_dir1, 1140, 1500, 3285, 1215);
    auto *raiz = new QTreeWidgetItem(m_dir1, {QDir::toNativeSeparators(QDir::rootPath())});
    raiz->setData(0, RolRuta, QDir::rootPath());
    // The children are not read yet, so the arrow has to be forced; otherwise the row would look
    // like a leaf and could not be opened from it.
    raiz->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    auto *unidades = new QLabel(QStringLiteral("Unidad:"));
    lugar(unidades, 1140, 2880, 3285, 225);
    m_drive1 = new QComboBox;
    m_drive1->setObjectName(QStringLiteral("Drive1"));
    lugar(m_drive1, 1140, 3120, 3285, 315);
    // The text shown has native separators, while the item data keeps Qt's own path for
    // AbreCarpeta and for the findData in Mostrar. A root already listed is skipped.
    for (const QStorageInfo &v : QStorageInfo::mountedVolumes())
        if (v.isValid() && v.isReady() && m_drive1->findText(QDir::toNativeSeparators(v.rootPath())) < 0)
            m_drive1->addItem(QDir::toNativeSeparators(v.rootPath()), v.rootPath());
    if (m_drive1->count() == 0)
        m_drive1->addItem(QDir::toNativeSeparators(QDir::rootPath()), QDir::rootPath());
    m_aceptar = new QPushButton(QStringLiteral("Aceptar"));
    lugar(m_aceptar, 3165, 3825, 1005, 360);
    m_cancelar = new QPushButton(QStringLiteral("Cancelar"));
    lugar(m_cancelar, 4365, 3825, 1005, 360);
    // Dialog buttons are auto-default in Qt, so without this Enter pressed in the tree would
    // trigger one of them.
    m_aceptar->setAutoDefault(false);
    m_cancelar->setAutoDefault(false);

    connect(m_dir1, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *fila) {
        leeCarpetas(fila);
        ensancha();
    });
    connect(m_dir1, &QTreeWidget::itemCollapsed, this, &frmSelDir::ensancha);
    // The folder highlighted, by the pointer or by the keys, is the one chosen.
    connect(m_dir1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *fila) {
        if (fila)
            muestraCarpeta(rutaDe(fila));
    });
    // A click only opens a row and never closes it; on a row already open it changes nothing.
    connect(m_dir1, &QTreeWidget::itemClicked, this, [](QTreeWidgetItem *fila) { fila->setExpanded(true); });
    // The activated signal comes from the user's choice only, so the setCurrentIndex in Mostrar
    // does not open the drive's root.
    connect(m_drive1, &QComboBox::activated, this, &frmSelDir::eligeUnidad);
    connect(m_aceptar, &QPushButton::clicked, this, &frmSelDir::aceptar);
    connect(m_cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// Fills a row with its subfolders once. The mark is never cleared, so folders created on disk
// afterwards do not appear while the dialog object lives.
void frmSelDir::leeCarpetas(QTreeWidgetItem *fila)
{
    if (fila->data(0, RolLeida).toBool())
        return;
    fila->setData(0, RolLeida, true);
    // A folder opened on the way to another may hold it already.
    QStringList hay;
    for (int i = 0; i < fila->childCount(); ++i)
        hay << rutaDe(fila->child(i));
    const QFileInfoList carpetas = QDir(rutaDe(fila)).entryInfoList(
        QDir::AllDirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    for (const QFileInfo &c : carpetas) {
        if (hay.contains(c.absoluteFilePath()))
            continue;
        auto *hija = new QTreeWidgetItem(fila, {c.fileName()});
        hija->setData(0, RolRuta, c.absoluteFilePath());
        hija->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
    fila->sortChildren(0, Qt::AscendingOrder);
    // Nothing was found inside, so the arrow forced at creation is withdrawn.
    if (fila->childCount() == 0)
        fila->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
}

// Walks from the root row down to the given path, reading and opening each ancestor, and returns
// the last row without opening it. The path must be absolute, clean and use '/'. With root "/",
// "/srv/mapas" splits into "srv" and "mapas", and the rows matched are "/srv" and then
// "/srv/mapas"; "/" alone returns the root row.
QTreeWidgetItem *frmSelDir::filaDe(const QString &ruta)
{
    QTreeWidgetItem *fila = m_dir1->topLevelItem(0);
    const QString raiz = rutaDe(fila);
    QString camino = raiz;
    for (const QString &parte : ruta.mid(raiz.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        leeCarpetas(fila);
        camino = QDir(camino).filePath(parte);
        QTreeWidgetItem *hija = nullptr;
        for (int i = 0; i < fila->childCount() && !hija; ++i)
            if (rutaDe(fila->child(i)) == camino)
                hija = fila->child(i);
        if (!hija) {
            // A hidden folder is not listed, but may be opened by its path.
            hija = new QTreeWidgetItem(fila, {parte});
            hija->setData(0, RolRuta, camino);
            hija->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
            fila->sortChildren(0, Qt::AscendingOrder);
        }
        fila->setExpanded(true);
        fila = hija;
    }
    return fila;
}

void frmSelDir::ensancha()
{
    // A long folder name widens the column, which then scrolls, rather than
    // being cut.
    m_dir1->resizeColumnToContents(0);
    // The column never gets narrower than the visible area, so short names still leave a
    // full-width row.
    if (m_dir1->columnWidth(0) < m_dir1->viewport()->width())
        m_dir1->setColumnWidth(0, m_dir1->viewport()->width());
}

// Returns false for an empty, missing or unreadable folder. With Avisar the user is told and the
// box is emptied; without it the box keeps its previous path.
bool frmSelDir::muestraCarpeta(const QString &Carpeta, bool Avisar)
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
    m_txtPath->setText(QDir::toNativeSeparators(info.absoluteFilePath()));
    return true;
}

bool frmSelDir::AbreCarpeta(const QString &Carpeta, bool Avisar)
{
    if (!muestraCarpeta(Carpeta, Avisar))
        return false;
    // Rows are matched by exact path text, so "." and ".." are resolved first.
    QTreeWidgetItem *fila = filaDe(QDir::cleanPath(QFileInfo(Carpeta).absoluteFilePath()));
    {
        // The folder is shown already.
        const QSignalBlocker bloqueo(m_dir1);
        m_dir1->setCurrentItem(fila);
    }
    fila->setExpanded(true);
    // Expanding a row that is already open sends no itemExpanded, so the reading is requested here
    // too; for a row already read it returns at once.
    leeCarpetas(fila);
    ensancha();
    m_dir1->scrollToItem(fila);
    return true;
}

void frmSelDir::eligeUnidad(int indice)
{
    AbreCarpeta(m_drive1->itemData(indice).toString());
}

void frmSelDir::aceptar()
{
    QString r = QDir::fromNativeSeparators(m_txtPath->text());
    // A trailing slash is dropped, "/srv/mapas/" becoming "/srv/mapas", but the size check keeps a
    // lone "/" from turning into an empty result.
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
        // findData gives -1 when the volume is not in the list, and the selector then stays as it
        // was.
        const int i = m_drive1->findData(volumen);
        if (i >= 0)
            m_drive1->setCurrentIndex(i);
        abierta = AbreCarpeta(PathIni, false);
    }
    // With no starting folder, or one that cannot be opened, the dialog starts in the program's
    // current directory.
    if (!abierta)
        AbreCarpeta(QDir::currentPath(), false);
    // Only aceptar sets the result, so clearing it before exec makes a cancelled dialog return an
    // empty string even if an earlier call had chosen a folder.
    m_resultado.clear();
    exec();
    return m_resultado;
}
