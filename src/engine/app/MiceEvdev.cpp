// The kernel's event devices as raw mice: read-only, non-blocking, never grabbed, so the
// system pointer and every other program keep seeing the same mice.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/MiceLinux.h"

namespace {

// Limits the mice kept open. The folder scan takes up to four times as many event numbers, 256,
// since many event devices are not mice.
constexpr unsigned int kMaxDevices = 64;

bool TestBit(const unsigned long* bits, unsigned int bit)
{
    const unsigned int perWord = 8 * sizeof(unsigned long);
    // With 64-bit words, bit 70 is bit 6 of word 1.
    return (bits[bit / perWord] >> (bit % perWord)) & 1ul;
}

// Relative X and Y and a left button: what a mouse reports.
bool IsMouse(int fd)
{
    const unsigned int perWord = 8 * sizeof(unsigned long);
    // The extra word makes room for the highest code itself, as the division rounds down.
    unsigned long relBits[REL_MAX / perWord + 1] = {};
    unsigned long keyBits[KEY_MAX / perWord + 1] = {};
    // Asks the kernel which codes the device can report; a file that does not support the request
    // counts as no mouse.
    if (ioctl(fd, EVIOCGBIT(EV_REL, sizeof relBits), relBits) < 0)
        return false;
    if (ioctl(fd, EVIOCGBIT(EV_KEY, sizeof keyBits), keyBits) < 0)
        return false;
    return TestBit(relBits, REL_X) && TestBit(relBits, REL_Y) && TestBit(keyBits, BTN_LEFT);
}

// "event" followed by digits only; the number, or -1.
long EventNumber(const char* name)
{
    if (std::strncmp(name, "event", 5) != 0 || !name[5])
        return -1;
    char* end = nullptr;
    const long n = std::strtol(name + 5, &end, 10);
    // strtol also accepts leading blanks and a sign, so the first character must be a digit:
    // "event+5" is refused here, and "event5x" by the test of *end.
    return *end || n < 0 || name[5] < '0' || name[5] > '9' ? -1 : n;
}

class CEvdevMouseDevice : public CRawMouseDevice {
public:
    // Takes over the descriptor, which Close or the destructor closes.
    explicit CEvdevMouseDevice(int fd) : m_Fd(fd) {}
    ~CEvdevMouseDevice() override { Close(); }
    CEvdevMouseDevice(const CEvdevMouseDevice&) = delete;
    CEvdevMouseDevice& operator=(const CEvdevMouseDevice&) = delete;

    bool Queue() override
    {
        if (m_Fd < 0)
            return false;
        input_event stale[16];
        // Throws away movement from before queueing. A full batch means more may be waiting: 40
        // old events are read as 16, 16 and 8, and the short read ends the loop.
        while (ReadSome(stale, 16) == 16) {
        }
        // The descriptor is tested again because a failed read in the loop may have closed the
        // device.
        m_Queued = m_Fd >= 0;
        return m_Queued;
    }
    void Dequeue() override { m_Queued = false; }
    bool IsQueued() const override { return m_Queued; }
    size_t GetEvents(input_event* events, size_t max) override { return m_Queued ? ReadSome(events, max) : 0; }
    bool GetButtonStates(uint32_t* states) override
    {
        const unsigned int perWord = 8 * sizeof(unsigned long);
        unsigned long keys[KEY_MAX / perWord + 1] = {};
        // Reads the buttons as they are now, not from events, so it works without queueing and
        // takes nothing from the event stream.
        if (m_Fd < 0 || ioctl(m_Fd, EVIOCGKEY(sizeof keys), keys) < 0)
            return false;
        *states = 0;
        // The five button codes from BTN_LEFT follow each other, so left, right and middle become
        // bits 0, 1 and 2.
        for (unsigned int i = 0; i < 5; ++i)
            if (TestBit(keys, BTN_LEFT + i))
                *states |= 1u << i;
        return true;
    }
    void Close()
    {
        if (m_Fd >= 0)
            close(m_Fd);
        // The -1 keeps a later Close, such as the destructor's, from closing a descriptor number
        // that may by then belong to something else.
        m_Fd = -1;
        m_Queued = false;
    }

private:
    // Whole records only; a device that has gone is closed and reports nothing more.
    size_t ReadSome(input_event* events, size_t max)
    {
        if (m_Fd < 0 || max == 0)
            return 0;
        const ssize_t n = read(m_Fd, events, max * sizeof(input_event));
        if (n < 0) {
            // EAGAIN means nothing is waiting and EINTR that a signal came in between; both leave
            // the device open for the next read.
            if (errno != EAGAIN && errno != EINTR)
                Close();
            return 0;
        }
        return size_t(n) / sizeof(input_event);
    }

    int m_Fd;
    bool m_Queued = false;
};

}  // namespace

CEvdevMouseDeviceList::CEvdevMouseDeviceList(const char* folder)
{
    std::strncpy(m_Folder, folder ? folder : "", sizeof m_Folder - 1);
    // strncpy writes no terminator when the name fills the buffer.
    m_Folder[sizeof m_Folder - 1] = 0;
}

CEvdevMouseDeviceList::~CEvdevMouseDeviceList() { ReleaseDeviceList(); }

bool CEvdevMouseDeviceList::BuildDeviceList()
{
    // A rebuild destroys the earlier devices, so pointers from GetDevice must not be kept across
    // it.
    ReleaseDeviceList();
    DIR* dir = opendir(m_Folder);
    if (!dir)
        return false;
    // The device numbers, in order, so the players' mice keep their places between runs.
    CArrayPOD<long> numbers;
    while (dirent* entry = readdir(dir)) {
        const long n = EventNumber(entry->d_name);
        if (n < 0 || numbers.GetCount() >= 4 * kMaxDevices)
            continue;
        uint32_t at = 0;
        // readdir gives no useful order, so each number is inserted in its place; comparing
        // numbers puts event10 after event9, where text order would not.
        while (at < numbers.GetCount() && numbers[at] < n)
            ++at;
        numbers.InsertAt(at, n);
    }
    closedir(dir);
    for (long n : numbers) {
        if (m_Devices.GetCount() >= kMaxDevices)
            break;
        char path[300];
        std::snprintf(path, sizeof path, "%s/event%ld", m_Folder, n);
        // Non-blocking mode is what lets the reads return at once when no event is waiting. A
        // device that cannot be opened is skipped without failing the whole list.
        const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
            continue;
        // The descriptor goes either to the new device object or to close, so none is left open.
        if (IsMouse(fd))
            m_Devices.Add(new CEvdevMouseDevice(fd));
        else
            close(fd);
    }
    // Set even when no mouse was found; only a folder that cannot be opened makes the build fail.
    m_HaveList = true;
    return true;
}

CRawMouseDevice* CEvdevMouseDeviceList::GetDevice(unsigned int index)
{
    return index < m_Devices.GetCount() ? m_Devices[index] : nullptr;
}

void CEvdevMouseDeviceList::ReleaseAllDeviceQueues()
{
    for (CRawMouseDevice* device : m_Devices)
        device->Dequeue();
}

void CEvdevMouseDeviceList::ReleaseDeviceList()
{
    // Last first, so the indexes still to come stay right as the list shrinks.
    for (uint32_t i = m_Devices.GetCount(); i-- > 0;)
        m_Devices.DestroyByIndex(i);
    m_HaveList = false;
}
