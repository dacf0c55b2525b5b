'''logind as an ordinary user meets it: python-dbusmock's logind, where policy
may keep blocking shutdown to administrators (parameter "RefuseShutdown").'''

import dbus

from dbusmock import mockobject
from dbusmock.templates import logind as standard
from dbusmock.templates.logind import *  # noqa: F401,F403 (the template's methods are the mock's)


def load(mock, parameters):
    standard.load(mock, parameters)
    mockobject.refuse_shutdown = bool(parameters.get('RefuseShutdown', False))


@dbus.service.method(standard.MAIN_IFACE, in_signature='ssss', out_signature='h')
def Inhibit(self, what, who, why, mode):
    if getattr(mockobject, 'refuse_shutdown', False) and 'shutdown' in what.split(':'):
        raise dbus.exceptions.DBusException('Permission denied', name='org.freedesktop.DBus.Error.AccessDenied')
    return standard.Inhibit(self, what, who, why, mode)
