'''A ModemManager of a hostile kind, for python3-dbusmock: one modem whose values no real daemon sends
(numbers no receiver measures, texts with line breaks, line separators, direction overrides and
200,001 characters, 40 bearers and 1,030 messages), and 200 more modems of two bearers each. The
bearers and messages are objects of their own, outside the object manager's list, as ModemManager
keeps them.'''

import dbus

from dbusmock import mockobject

BUS_NAME = 'org.freedesktop.ModemManager1'
MAIN_OBJ = '/org/freedesktop/ModemManager1'
MAIN_IFACE = 'org.freedesktop.ModemManager1'
SYSTEM_BUS = False
IS_OBJECT_MANAGER = True

MM = 'org.freedesktop.ModemManager1'
MODEM = MAIN_OBJ + '/Modem/0'
BEARERS = 40
MESSAGES = 1030
MORE_MODEMS = 200


def load(mock, parameters):
    bearers = [dbus.ObjectPath(f'{MAIN_OBJ}/Bearer/{i}') for i in range(BEARERS)]
    messages = [dbus.ObjectPath(f'{MAIN_OBJ}/SMS/{i}') for i in range(MESSAGES)]
    mock.AddObject(MODEM, MM + '.Modem', {
        'State': dbus.Int32(8),
        'SignalQuality': dbus.Struct((dbus.UInt32(60), dbus.Boolean(True)), signature='ub'),
        'Revision': dbus.String('REV1\r\nForged row: 1\u202egnp.exe'),
        'HardwareRevision': dbus.String('HW\u2066 2\u2069\x1b[31m'),
        'Model': dbus.String('LT4G\u0085M2'),
        'EquipmentIdentifier': dbus.String('356938035643809'),
        'PrimaryPort': dbus.String('ttyUSB2'),
        'AccessTechnologies': dbus.UInt32(1 << 14),
        'CurrentCapabilities': dbus.UInt32(1 << 3),
        'UnlockRequired': dbus.UInt32(1),
        'Sim': dbus.ObjectPath('/'),
        'Bearers': dbus.Array(bearers, signature='o'),
        'OwnNumbers': dbus.Array(['+49170\n123\u20284567'], signature='s'),
    }, [])
    modem = mockobject.objects[MODEM]
    modem.AddProperties(MM + '.Modem.Modem3gpp', {
        'Imei': dbus.String('3569380\t35643809'),
        'OperatorName': dbus.String('N' * 200001),
        'OperatorCode': dbus.String('26201'),
        'RegistrationState': dbus.UInt32(1),
        'PacketServiceState': dbus.UInt32(2),
    })
    modem.AddProperties(MM + '.Modem.Signal', {
        'Rate': dbus.UInt32(2),
        'Lte': dbus.Dictionary({'rssi': dbus.Double(1e300), 'rsrp': dbus.Double(float('-inf')),
                                'rsrq': dbus.Double(1e10)}, signature='sv'),
        'Umts': dbus.Dictionary({'rssi': dbus.Double(float('nan')), 'rscp': dbus.Double(1e300),
                                 'ecio': dbus.Double(float('nan'))}, signature='sv'),
    })
    modem.AddProperties(MM + '.Modem.Messaging', {'Messages': dbus.Array(messages, signature='o')})

    for i, path in enumerate(bearers):
        mock.AddObject(path, MM + '.Bearer', {
            'Connected': dbus.Boolean(i == 0),
            'Interface': dbus.String('wwan0' + 'x' * 300),
            'Ip4Config': dbus.Dictionary({'address': dbus.String('10.0.0.1\n10.6.6.6')}, signature='sv'),
            'Properties': dbus.Dictionary({'apn': dbus.String('a' * 200000)}, signature='sv'),
        }, [])
    for path in messages:
        mock.AddObject(path, MM + '.Sms', {'Storage': dbus.UInt32(1), 'Text': dbus.String('t')}, [])

    # Enabled modems whose signal rate is still 0: a library that took them all would read 400 bearers
    # and set up 200 refresh rates.
    for number in range(1, MORE_MODEMS + 1):
        own = [dbus.ObjectPath(f'{MAIN_OBJ}/Bearer/m{number}_{i}') for i in range(2)]
        path = f'{MAIN_OBJ}/Modem/{number}'
        mock.AddObject(path, MM + '.Modem', {
            'State': dbus.Int32(8),
            'Model': dbus.String(f'M{number}'),
            'EquipmentIdentifier': dbus.String(f'{number:015d}'),
            'Sim': dbus.ObjectPath('/'),
            'Bearers': dbus.Array(own, signature='o'),
        }, [])
        mockobject.objects[path].AddProperties(MM + '.Modem.Signal', {'Rate': dbus.UInt32(0)})
        mockobject.objects[path].AddMethod(MM + '.Modem.Signal', 'Setup', 'u', '', '')
        for bearer in own:
            mock.AddObject(bearer, MM + '.Bearer', {'Connected': dbus.Boolean(False)}, [])

    # Only the modems are the object manager's, as ModemManager's are.
    mock.AddMethod(mockobject.OBJECT_MANAGER_IFACE, 'GetManagedObjects', '', 'a{oa{sa{sv}}}',
                   'ret = {dbus.ObjectPath(k): objects[k].props for k in objects.keys() '
                   'if k.startswith("' + MAIN_OBJ + '/Modem/")}')
