// Host interfaces through which the host application drives a UI plugin.
// The host calls these through their virtual tables: keep bases, base order and slot order as they are.
#ifndef HOST_UIPLUGININTERFACES_H
#define HOST_UIPLUGININTERFACES_H

#include <QtPlugin>
#include <QRect>
#include <QString>

// Declares the abstract classes a host uses to drive a plugin: lifetime and identity in
// IBasePlugin, window handling in IUIPlugin on top of it, and messages in the separate INotify.
// The declarations at the end tie each of these three to an identifier string, by which
// qobject_cast finds it on a plugin object.
class QObject;
class QWidget;

class IBaseInterface
{
public:
    virtual ~IBaseInterface() {}
    virtual void Release() = 0;
    virtual int GetLastError() = 0;
};

class IDestroyEvent
{
public:
    virtual ~IDestroyEvent() {}
    virtual void OnDestroy() = 0;
    virtual void UnSDKRegisterEvent() = 0;
};

// With two polymorphic bases, the IDestroyEvent part lies at another address than the
// IBaseInterface part. Convert between them with C++ casts, never through a void pointer.
class IBasePlugin : public IBaseInterface, public IDestroyEvent
{
public:
    virtual ~IBasePlugin() {}
    virtual int Init() = 0;
    virtual int GetPluginType() = 0;
    virtual QString GetCLSID() = 0;
    virtual int GetVersion() = 0;
    virtual QString GetPluginName() = 0;
    virtual bool IsAllowRelease() = 0;
    virtual int QueryInterface(int iid, QObject** ppObject) = 0;
};

class IUIPlugin : public IBasePlugin
{
public:
    virtual ~IUIPlugin() {}
    virtual bool ShowWindow(QWidget* parent, QRect& rect) = 0;
    virtual int DoModal() = 0;
    virtual void Hide() = 0;
    virtual void FitSize(QRect& rect) = 0;
    virtual bool IsReady() = 0;
    virtual bool ChangeLang(const QString& lang) = 0;
};

// Shares no base with IUIPlugin, so a plugin offering both inherits both and names both in
// Q_INTERFACES.
class INotify
{
public:
    virtual ~INotify() {}
    virtual int Notify(unsigned int code, unsigned int param1, unsigned int param2) = 0;
};

// Compared as text at run time: host and plugin must be built with identical strings, or the cast
// gives null.
#define IBasePlugin_iid "com.vexant.tessaview.plugin.IBasePlugin"
#define IUIPlugin_iid "com.vexant.tessaview.plugin.IUIPlugin"
#define INotify_iid "com.vexant.tessaview.plugin.INotify"

Q_DECLARE_INTERFACE(IBasePlugin, IBasePlugin_iid)
Q_DECLARE_INTERFACE(IUIPlugin, IUIPlugin_iid)
Q_DECLARE_INTERFACE(INotify, INotify_iid)

#endif
