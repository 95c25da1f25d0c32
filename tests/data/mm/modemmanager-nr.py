'''python3-dbusmock template: a ModemManager with one 5G non-standalone modem, for the values the
real daemon gives only with QMI or MBIM modems (Signal.Nr5g, Signal.Lte snr, Gsm error-rate,
Modem.GetCellInfo). Only what the device library reads is there.

Parameters (-p JSON):
  "cells": "nsa" (default: an LTE anchor and an NR carrier, listed NR first, two neighbours),
           "hostile" (more cells than a record holds, values out of range or of the wrong type)
  "cell_error": a D-Bus error name GetCellInfo answers with instead of a list
'''

import dbus
import dbusmock

BUS_NAME = 'org.freedesktop.ModemManager1'
MAIN_OBJ = '/org/freedesktop/ModemManager1'
MAIN_IFACE = 'org.freedesktop.ModemManager1'
SYSTEM_BUS = False
IS_OBJECT_MANAGER = True

MODEM_PATH = '/org/freedesktop/ModemManager1/Modem/0'
MODEM = 'org.freedesktop.ModemManager1.Modem'
MODEM_3GPP = 'org.freedesktop.ModemManager1.Modem.Modem3gpp'
SIGNAL = 'org.freedesktop.ModemManager1.Modem.Signal'

ACCESS_LTE = 1 << 14
ACCESS_5GNR = 1 << 15
CAPABILITY_LTE = 1 << 3
CAPABILITY_5GNR = 1 << 6
CELL_GSM, CELL_LTE, CELL_5GNR = 2, 4, 5


def cell(kind, serving, **keys):
    entry = {'cell-type': dbus.UInt32(kind), 'serving': dbus.Boolean(serving)}
    for key, value in keys.items():
        name = key.replace('_', '-')
        if isinstance(value, float):
            entry[name] = dbus.Double(value)
        elif isinstance(value, int):
            entry[name] = dbus.UInt32(value)
        else:
            entry[name] = value
    return dbus.Dictionary(entry, signature='sv')


def nsa_cells():
    return [
        cell(CELL_5GNR, True, physical_ci='1F7', nrarfcn=632628, rsrp=-88.0, rsrq=-11.0, sinr=18.5),
        cell(CELL_LTE, True, operator_id='26201', tac='A1F2', ci='1A2B3C4', physical_ci='65', earfcn=1300,
             rsrp=-92.0, rsrq=-10.5, timing_advance=3),
        cell(CELL_LTE, False, physical_ci='11F', earfcn=1300, rsrp=-101.5, rsrq=-14.5),
        cell(CELL_5GNR, False, physical_ci='3D', nrarfcn=632628, rsrp=-104.0, rsrq=-12.5),
    ]


def hostile_cells():
    cells = [
        # A PCI beyond 1007, an EARFCN beyond the band plan, levels out of any range, texts not hex.
        cell(CELL_LTE, True, physical_ci='FFFFFFFFFFFF', earfcn=4000000000, rsrp=1e308, rsrq=float('nan'),
             tac='A1\nF2', ci='01234567890ABCDEF0123'),
        # Wrong types: a number where a text belongs, a text where a number belongs.
        dbus.Dictionary({'cell-type': dbus.UInt32(CELL_5GNR), 'serving': dbus.Boolean(True),
                         'physical-ci': dbus.UInt32(5), 'nrarfcn': 'many', 'rsrp': 'strong'}, signature='sv'),
        # No cell type and no serving flag at all.
        dbus.Dictionary({'physical-ci': '7'}, signature='sv'),
    ]
    cells += [cell(CELL_GSM, False, arfcn=i, ci='%X' % i, lac='B2C3') for i in range(40)]
    return cells


def load(mock, parameters):
    kind = parameters.get('cells', 'nsa')
    cells = hostile_cells() if kind == 'hostile' else nsa_cells()
    cell_error = parameters.get('cell_error')

    mock.AddObject(MODEM_PATH, MODEM, {
        'State': dbus.Int32(8),  # registered
        'Manufacturer': 'Modemwerk',
        'Model': 'NR5G-M2',
        'Revision': '31.102.05.00.00',
        'EquipmentIdentifier': '356938035699013',
        'AccessTechnologies': dbus.UInt32(ACCESS_LTE | ACCESS_5GNR),
        'CurrentCapabilities': dbus.UInt32(CAPABILITY_LTE | CAPABILITY_5GNR),
        'SignalQuality': dbus.Struct((dbus.UInt32(70), dbus.Boolean(True)), signature='ub'),
        'Sim': dbus.ObjectPath('/'),
        'Bearers': dbus.Array([], signature='o'),
        'PrimaryPort': 'cdc-wdm0',
        'Ports': dbus.Array([dbus.Struct(('cdc-wdm0', dbus.UInt32(6)), signature='su')], signature='(su)'),
    }, [])
    modem = dbusmock.get_object(MODEM_PATH)

    def get_cell_info(_self):
        if cell_error:
            # Worded as the daemon words a polkit refusal, the action in quotes.
            raise dbus.exceptions.DBusException(
                "PolicyKit authorization failed: not authorized for 'org.freedesktop.ModemManager1.Device.Control'",
                name=cell_error)
        return dbus.Array(cells, signature='a{sv}')

    modem.AddMethod(MODEM, 'GetCellInfo', '', 'aa{sv}', get_cell_info)

    modem.AddProperties(MODEM_3GPP, {
        'Imei': '356938035699013',
        'RegistrationState': dbus.UInt32(1),
        'OperatorCode': '26201',
        'OperatorName': 'Nordwelle Mobil',
    })

    modem.AddProperties(SIGNAL, {
        'Rate': dbus.UInt32(0),
        'Lte': dbus.Dictionary({'rssi': -61.0, 'rsrp': -92.0, 'rsrq': -10.5, 'snr': 13.5}, signature='sv'),
        'Nr5g': dbus.Dictionary({'rsrp': -88.0, 'rsrq': -11.0, 'snr': 18.5}, signature='sv'),
        'Gsm': dbus.Dictionary({'error-rate': 0.5}, signature='sv'),
        'Umts': dbus.Dictionary({}, signature='sv'),
        'Cdma': dbus.Dictionary({}, signature='sv'),
        'Evdo': dbus.Dictionary({}, signature='sv'),
    })

    def setup(self, rate):
        self.UpdateProperties(SIGNAL, {'Rate': dbus.UInt32(rate)})

    modem.AddMethod(SIGNAL, 'Setup', 'u', '', setup)
