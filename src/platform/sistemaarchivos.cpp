#include "sistemaarchivos.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <QTemporaryFile>

#include <fcntl.h>
#include <sys/vfs.h>

#include <mutex>

namespace {

// statfs types of file systems that other computers reach: network
// clients, and cluster file systems whose disk several computers mount.
constexpr quint64 kRed[] = {
    0x6969,      // NFS
    0x517B,      // SMB (smbfs)
    0xFF534D42,  // CIFS
    0xFE534D42,  // SMB2/3
    0x73757245,  // Coda
    0x5346414F,  // AFS (OpenAFS)
    0x6B414653,  // AFS (kAFS)
    0x01021997,  // 9P (v9fs)
    0x564C,      // NCP (NetWare)
    0x00C36400,  // Ceph
    0x01161970,  // GFS2
    0x7461636F,  // OCFS2
    0x0BD00BD0,  // Lustre
    0x47504653,  // GPFS
    0x20030528,  // OrangeFS
};

// statfs types of file systems on this computer's own disks or memory.
constexpr quint64 kLocal[] = {
    0xEF53,      // ext2, ext3, ext4
    0x58465342,  // XFS
    0x9123683E,  // Btrfs
    0x01021994,  // tmpfs
    0x858458F6,  // ramfs
    0x794C7630,  // overlay
    0x2FC12FC1,  // ZFS
    0xF2F52010,  // F2FS
    0x3153464A,  // JFS
    0x52654973,  // ReiserFS
    0xCA451A4E,  // bcachefs
    0x2011BAB0,  // exFAT
    0x4D44,      // FAT (vfat, msdos)
    0x5346544E,  // NTFS
    0x7366746E,  // NTFS (ntfs3)
    0x482B,      // HFS+
    0x4244,      // HFS
    0x3434,      // NILFS
    0xF15F,      // eCryptfs
    0x15013346,  // UDF
    0x9660,      // ISO 9660
    0x73717368,  // SquashFS
    0xE0F5E1E2,  // EROFS
    0x24051905,  // UBIFS
    0x72B6,      // JFFS2
    0x137F, 0x138F, 0x2468, 0x2478, 0x4D5A,  // Minix
};

constexpr quint64 kFuse = 0x65735546;

template<size_t N>
bool esta(const quint64 (&lista)[N], quint64 magia)
{
    for (const quint64 m : lista)
        if (m == magia)
            return true;
    return false;
}

SistemaArchivos::Tipo tipoReal(const QString &ruta)
{
    SistemaArchivos::Tipo t;
    struct statfs s = {};
    if (::statfs(QFile::encodeName(ruta).constData(), &s) != 0)
        return t;
    t.leido = true;
    // f_type is signed on some ABIs: CIFS' type would read negative.
    t.magia = quint64(quint32(s.f_type));
    if (t.magia == kFuse)
        t.nombre = QStorageInfo(ruta).fileSystemType();
    return t;
}

// A lock on a new file of the folder: a fresh file nobody else holds, so
// any refusal is the file system's. The database file itself is not used:
// closing a descriptor of it would drop the locks the engine holds on it
// in this process.
bool bloqueaReal(const QString &carpeta)
{
    QTemporaryFile f(QDir(carpeta).filePath(QStringLiteral(".parvel-bloqueo-XXXXXX")));
    if (!f.open())
        return true;  // nothing written here, nothing to lock
    struct flock l = {};
    l.l_type = F_WRLCK;
    l.l_whence = SEEK_SET;
    l.l_start = 0;
    l.l_len = 1;
    const bool bloquea = ::fcntl(f.handle(), F_SETLK, &l) == 0;
    l.l_type = F_UNLCK;
    ::fcntl(f.handle(), F_SETLK, &l);
    return bloquea;
}

std::mutex &mutexSonda()
{
    static std::mutex m;
    return m;
}

SistemaArchivos::Sonda &sonda()
{
    static SistemaArchivos::Sonda s = SistemaArchivos::SondaReal();
    return s;
}

SistemaArchivos::Sonda sondaActual()
{
    const std::lock_guard bloqueo(mutexSonda());
    return sonda();
}

} // namespace

// What is not known to be local is taken as shared: the rollback journal is
// sound on every file system, the log only where all its users are on one
// computer. FUSE carries both kinds: a disk of this computer ("fuseblk":
// NTFS or exFAT through FUSE) keeps the log; sshfs, a desktop's network
// folders (gvfs), cloud mounts and a virtual machine's shared folders
// (virtiofs) take the journal.
bool SistemaArchivos::EsRed(const Tipo &t)
{
    if (!t.leido || esta(kRed, t.magia))
        return true;
    if (t.magia == kFuse)
        return t.nombre != "fuseblk";
    return !esta(kLocal, t.magia);
}

bool SistemaArchivos::EsRed(const QString &ruta)
{
    return EsRed(sondaActual().tipo(ruta));
}

bool SistemaArchivos::Bloquea(const QString &carpeta)
{
    return sondaActual().bloquea(carpeta);
}

SistemaArchivos::Sonda SistemaArchivos::SondaReal()
{
    return Sonda{tipoReal, bloqueaReal};
}

SistemaArchivos::Sonda SistemaArchivos::FijaSonda(const Sonda &s)
{
    const std::lock_guard bloqueo(mutexSonda());
    const Sonda antes = sonda();
    const Sonda real = SondaReal();
    sonda() = Sonda{s.tipo ? s.tipo : real.tipo, s.bloquea ? s.bloquea : real.bloquea};
    return antes;
}
