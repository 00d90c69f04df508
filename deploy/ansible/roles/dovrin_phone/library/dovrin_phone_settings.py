#!/usr/bin/python3
# A thin driver over "zovcfig --set NAME=VALUE... --json FILE": the
# configuration utility checks every value, decides whether anything changes
# and writes the settings block; this module passes its report on.

from __future__ import absolute_import, division, print_function
__metaclass__ = type

DOCUMENTATION = r'''
module: dovrin_phone_settings
short_description: Changes the settings an installed ZOV.EXE carries
description:
  - Runs C(zovcfig --set NAME=VALUE... --json FILE); check mode adds
    C(--dry-run). C(changed) is zovcfig's own; C(--diff) shows the settings
    before and after.
options:
  file:
    description: The host path of ZOV.EXE.
    type: path
  target:
    description:
      - The DOS folder of the installation (C:\PBOOK). Its host folder is the
        one the installer reports for it, with drive C on I(drive_c).
    type: str
  drive_c:
    description: The host folder of drive C:, given as DOS_DRIVE_C. None; the programs' default.
    type: path
  settings:
    description:
      - The C(--set) names and values (popup, paste, modem, port, irq, dial).
        Booleans are written as yes or no.
    type: dict
    required: true
  zovcfig:
    description: The command that starts the configuration utility.
    type: str
    default: zovcfig
  installer:
    description: The command that starts the installer, which names the host folder of I(target).
    type: str
    default: dovrin-phone-install
'''

EXAMPLES = r'''
- name: Pop-up key B, a modem on COM1
  dovrin_phone_settings:
    target: C:\PBOOK
    settings: {popup: B, modem: yes, port: 1}
'''

RETURN = r'''
before: {description: The settings before, type: dict, returned: success}
after: {description: The settings after (in check mode, those that would be), type: dict, returned: success}
'''

import json
import os

from ansible.module_utils.basic import AnsibleModule


def setting_text(value):
    if isinstance(value, bool):
        return 'yes' if value else 'no'
    return str(value)


def report_of(out):
    for line in out.splitlines():
        if line.startswith('{'):
            try:
                return json.loads(line)
            except ValueError:
                pass
    return None


def fail(module, rc, out, err, program):
    msg = err.strip() or out.strip() or '%s ended with exit code %d' % (program, rc)
    module.fail_json(msg=msg, rc=rc, stdout=out, stderr=err)


def host_folder(module, target, environ):
    # The installer resolves the DOS path as every program does (drives,
    # case, links); a dry-run uninstallation reports it and changes nothing.
    installer = module.get_bin_path(module.params['installer'], required=True)
    rc, out, err = module.run_command([installer, '--uninstall', '--dry-run', '--json', target],
                                      environ_update=environ)
    report = report_of(out)
    host = ((report or {}).get('target') or {}).get('host')
    if not host:
        fail(module, rc, out, err, installer)
    return host


def main():
    module = AnsibleModule(
        argument_spec=dict(
            file=dict(type='path'),
            target=dict(type='str'),
            drive_c=dict(type='path'),
            settings=dict(type='dict', required=True),
            zovcfig=dict(type='str', default='zovcfig'),
            installer=dict(type='str', default='dovrin-phone-install'),
        ),
        mutually_exclusive=[('file', 'target')],
        required_one_of=[('file', 'target')],
        supports_check_mode=True,
    )
    zovcfig = module.get_bin_path(module.params['zovcfig'], required=not module.check_mode)
    if zovcfig is None:
        module.exit_json(changed=True, msg='%s is not installed yet' % module.params['zovcfig'])
    environ = {}
    if module.params['drive_c']:
        environ['DOS_DRIVE_C'] = module.params['drive_c']
    path = module.params['file']
    if path is None:
        path = os.path.join(host_folder(module, module.params['target'], environ), 'ZOV.EXE')
    if not module.params['settings']:
        module.exit_json(changed=False, file=path)
    if module.check_mode and not os.path.exists(path):
        # In check mode the installation that would make it has not run.
        module.exit_json(changed=True, file=path, msg='%s is not there yet' % path)

    argv = [zovcfig, '--set']
    for name, value in module.params['settings'].items():
        argv.append('%s=%s' % (name, setting_text(value)))
    argv.append('--json')
    if module.check_mode:
        argv.append('--dry-run')
    argv.append(path)
    # zovcfig runs in the file's folder, so the drive it starts on is the
    # one that holds the file.
    rc, out, err = module.run_command(argv, environ_update=environ,
                                      cwd=os.path.dirname(path) if os.path.isdir(os.path.dirname(path)) else None)
    report = report_of(out)
    if rc != 0 or report is None:
        fail(module, rc, out, err, zovcfig)

    result = dict(changed=bool(report.get('changed')), file=path,
                  before=report.get('before'), after=report.get('after'))
    if module._diff:
        result['diff'] = dict(before=report.get('before'), after=report.get('after'),
                              before_header=path, after_header=path)
    module.exit_json(**result)


if __name__ == '__main__':
    main()
