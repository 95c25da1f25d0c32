'''A ModemManager for python3-dbusmock with one registered LTE modem, RSRP -94 dBm and RSRQ -9 dB among
its extended signal values, and what its APN can come from: parameter "bearer_apn" gives a connected
bearer (none when empty), "eps_apn" the initial EPS bearer settings (empty settings when empty),
"recent" (default true) whether the signal quality is recent. A bearer that is not connected, with an
APN of its own, is always there.'''

import dbus

from dbusmock import mockobject

BUS_NAME = 'org.freedesktop.ModemManager1'
MAIN_OBJ = '/org/freedesktop/ModemManager1'
MAIN_IFACE = 'org.freedesktop.ModemManager1'
SYSTEM_BUS = False
IS_OBJECT_MANAGER = True

MM = 'org.freedesktop.ModemManager1'
MODEM = MAIN_OBJ + '/Modem/0'


def load(mock, parameters):
    bearer_apn = parameters.get('bearer_apn', '')
    eps_apn = parameters.get('eps_apn', '')
    recent = parameters.get('recent', True)
    bearers = [dbus.ObjectPath(MAIN_OBJ + '/Bearer/0')]
    if bearer_apn:
        bearers.append(dbus.ObjectPath(MAIN_OBJ + '/Bearer/1'))
    mock.AddObject(MODEM, MM + '.Modem', {
        'State': dbus.Int32(8),
        'SignalQuality': dbus.Struct((dbus.UInt32(60), dbus.Boolean(recent)), signature='ub'),
        'Model': dbus.String('LT4G-M2'),
        'EquipmentIdentifier': dbus.String('356938035643809'),
        'AccessTechnologies': dbus.UInt32(1 << 14),
        'CurrentCapabilities': dbus.UInt32(1 << 3),
        'Sim': dbus.ObjectPath('/'),
        'Bearers': dbus.Array(bearers, signature='o'),
    }, [])
    settings = {'apn': dbus.String(eps_apn)} if eps_apn else {}
    mockobject.objects[MODEM].AddProperties(MM + '.Modem.Modem3gpp', {
        'RegistrationState': dbus.UInt32(1),
        'InitialEpsBearerSettings': dbus.Dictionary(settings, signature='sv'),
    })
    mockobject.objects[MODEM].AddProperties(MM + '.Modem.Signal', {
        'Rate': dbus.UInt32(5),
        'Lte': dbus.Dictionary({'rsrp': dbus.Double(-94.0), 'rsrq': dbus.Double(-9.0)}, signature='sv'),
    })
    mock.AddObject(bearers[0], MM + '.Bearer', {
        'Connected': dbus.Boolean(False),
        'Properties': dbus.Dictionary({'apn': dbus.String('idle.example')}, signature='sv'),
    }, [])
    if bearer_apn:
        mock.AddObject(bearers[1], MM + '.Bearer', {
            'Connected': dbus.Boolean(True),
            'Properties': dbus.Dictionary({'apn': dbus.String(bearer_apn)}, signature='sv'),
        }, [])

    # Only the modems are the object manager's, as ModemManager's are.
    mock.AddMethod(mockobject.OBJECT_MANAGER_IFACE, 'GetManagedObjects', '', 'a{oa{sa{sv}}}',
                   'ret = {dbus.ObjectPath(k): objects[k].props for k in objects.keys() '
                   'if k.startswith("' + MAIN_OBJ + '/Modem/")}')
