#!/usr/bin/python3
# A thin driver over the installer's unattended options: it writes the
# answers into a private file and runs "dovrin-phone-install --answers FILE
# --json", or "--uninstall --json TARGET". What was done, what changed and why
# something failed are the installer's own report; this module only passes
# them on.

from __future__ import absolute_import, division, print_function
__metaclass__ = type

DOCUMENTATION = r'''
module: dovrin_phone_install
short_description: Installs or uninstalls Dovrin Phone for the user the task runs as
description:
  - Runs C(dovrin-phone-install --answers FILE --json) with the given answers,
    or C(dovrin-phone-install --uninstall --json TARGET) for I(state=absent).
  - Check mode runs the installer with C(--dry-run); C(--diff) shows the
    settings and files before and after.
  - C(changed) is the installer's own C(changed).
options:
  answers:
    description:
      - The answers file's names and values (install, target, existing, root,
        dialing, modem, port, irq, dial). Booleans are written as yes or no.
      - C(existing) is C(yes) unless given, so that a second run installs
        into the folder the first one made.
    type: dict
    default: {}
  drive_c:
    description:
      - The host folder of drive C:, given to the installer as DOS_DRIVE_C.
        Made when it is missing. None; the installer's own default C:.
    type: path
  state:
    description: present installs, absent uninstalls the folder C(target) names.
    type: str
    choices: [present, absent]
    default: present
  installer:
    description: The command that starts the installer.
    type: str
    default: dovrin-phone-install
'''

EXAMPLES = r'''
- name: Install into C:\PBOOK with a modem on COM2
  dovrin_phone_install:
    answers: {dialing: yes, modem: yes, port: 2, irq: default, dial: tone}
'''

RETURN = r'''
target: {description: The DOS path and host folder of the installation, type: dict, returned: success}
files: {description: Each file with its size, sha256 and action, type: list, returned: state=present}
settings: {description: The settings block after the installation, type: dict, returned: state=present}
settings_before: {description: The settings block before, or null, type: dict, returned: state=present}
removed: {description: The files uninstalled, type: list, returned: state=absent}
kept: {description: The files the uninstallation left, each with its reason, type: list, returned: state=absent}
'''

import json
import os
import tempfile

from ansible.module_utils.basic import AnsibleModule

DEFAULT_TARGET = 'C:\\PBOOK'
# The uninstallation keeps the data file once the user changed it (the
# phone book) and ends with exit code 1 to say so. state=absent takes that as
# done, with a warning: a site that removes the program keeps its users'
# phone books.
CHANGED_DATA_FILE = 'changed data file'


def answer_text(value):
    if isinstance(value, bool):
        return 'yes' if value else 'no'
    text = str(value)
    if any(c in text for c in ' \t#') and '"' not in text:
        return '"%s"' % text
    return text


def answers_file(module, answers):
    lines = []
    for name, value in answers.items():
        text = answer_text(value)
        if '\n' in text or '\r' in text or '\n' in name:
            module.fail_json(msg='the answer %s holds a line break' % name)
        lines.append('%s = %s\n' % (name, text))
    fd, path = tempfile.mkstemp(prefix='dovrin-phone-', suffix='.ans', dir=module.tmpdir)
    # mkstemp makes the file 0600, so no other user reads the answers.
    with os.fdopen(fd, 'w') as f:
        f.writelines(lines)
    return path


def run(module, argv, environ):
    rc, out, err = module.run_command(argv, environ_update=environ)
    report = None
    for line in out.splitlines():
        if line.startswith('{'):
            try:
                report = json.loads(line)
            except ValueError:
                pass
    return rc, report, out, err


def fail(module, rc, out, err):
    msg = err.strip() or out.strip() or 'the installer ended with exit code %d' % rc
    module.fail_json(msg=msg, rc=rc, stdout=out, stderr=err)


def file_state(folder, name, module):
    path = os.path.join(folder, name)
    if not os.path.isfile(path):
        return 'absent'
    return module.sha256(path)


def install(module, installer, environ):
    answers = dict(module.params['answers'])
    answers.setdefault('existing', True)
    path = answers_file(module, answers)
    try:
        argv = [installer, '--answers', path, '--json']
        if module.check_mode:
            argv.append('--dry-run')
        rc, report, out, err = run(module, argv, environ)
    finally:
        os.unlink(path)
    if rc != 0 or report is None:
        fail(module, rc, out, err)

    result = dict(changed=bool(report.get('changed')), target=report.get('target'),
                  folder=report.get('folder'), files=report.get('files', []),
                  settings=report.get('settings'),
                  settings_before=report.get('settings_before'))
    if module._diff:
        host = (report.get('target') or {}).get('host', '')
        result['diff'] = dict(
            before=dict(settings=report.get('settings_before'),
                        files=dict((f['name'], file_state(host, f['name'], module))
                                   for f in result['files'])),
            after=dict(settings=report.get('settings'),
                       files=dict((f['name'], f.get('sha256')) for f in result['files'])))
    module.exit_json(**result)


def uninstall(module, installer, environ):
    target = module.params['answers'].get('target') or DEFAULT_TARGET
    argv = [installer, '--uninstall', '--json']
    if module.check_mode:
        argv.append('--dry-run')
    argv.append(str(target))
    rc, report, out, err = run(module, argv, environ)
    kept = (report or {}).get('kept', [])
    only_data_kept = bool(kept) and all(k.get('reason') == CHANGED_DATA_FILE for k in kept)
    if report is None or not (rc == 0 or (rc == 1 and only_data_kept)):
        fail(module, rc, out, err)

    result = dict(changed=bool(report.get('changed')), target=report.get('target'),
                  removed=report.get('removed', []), kept=kept,
                  folder_removed=report.get('folder_removed'))
    for k in kept:
        module.warn('%s was kept: %s' % (k.get('name'), k.get('reason')))
    if module._diff:
        kept_names = sorted(k.get('name') for k in kept)
        result['diff'] = dict(before=dict(files=sorted(result['removed']) + kept_names),
                              after=dict(files=kept_names))
    module.exit_json(**result)


def main():
    module = AnsibleModule(
        argument_spec=dict(
            answers=dict(type='dict', default={}),
            drive_c=dict(type='path'),
            state=dict(type='str', choices=['present', 'absent'], default='present'),
            installer=dict(type='str', default='dovrin-phone-install'),
        ),
        supports_check_mode=True,
    )
    installer = module.get_bin_path(module.params['installer'], required=not module.check_mode)
    if installer is None:
        # A check run before the package is installed: the package task
        # reports the change, and the installation would follow it.
        module.exit_json(changed=module.params['state'] == 'present',
                         msg='%s is not installed yet' % module.params['installer'])
    environ = {}
    drive_c = module.params['drive_c']
    if drive_c:
        if not os.path.isdir(drive_c):
            if module.params['state'] == 'absent':
                # No drive, so nothing of the program is on it.
                module.exit_json(changed=False, removed=[], kept=[])
            if module.check_mode:
                module.exit_json(changed=True, msg='the folder of drive C: %s would be made' % drive_c)
            os.makedirs(drive_c)
        environ['DOS_DRIVE_C'] = drive_c
    if module.params['state'] == 'present':
        install(module, installer, environ)
    else:
        uninstall(module, installer, environ)


if __name__ == '__main__':
    main()
