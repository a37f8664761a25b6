"""The first journey, told as it happens: sign in, install a product, find it on disk."""

from .application import Application, Status
from .sandbox import ACCOUNT
from .waiting import wait_until

# Over the loopback interface a download would be over before there is any progress to show.
_DOWNLOAD_SECONDS = 4
_PROGRESS_STEP_PERCENT = 20


def play(sandbox):
    """Raises an exception unless the product ends up installed."""
    application = Application(sandbox)
    print("Portavo has started")
    application.dismiss_welcome()
    print("It is up to date")

    product = _choose_product(sandbox)
    name = product["name"]
    application.sign_in()
    if sandbox.installed_folder(product):
        print(f"Signed in as {ACCOUNT}; earlier runs have left nothing to install")
    else:
        application.wait_for("is_not_installed_product_available", name)
        print(f"Signed in as {ACCOUNT}; not installed: {application.run('number_of_not_installed_products')} products")
        _install(sandbox, application, product)

    application.wait_for("is_product_installed", name)
    folder = sandbox.installed_folder(product)
    if not any(folder.iterdir()):
        raise RuntimeError(f"{name} is listed as installed, but {folder} is empty")
    print(f"{name} is installed in {folder}")

    if code := application.quit():
        raise RuntimeError(f"Portavo ended with code {code}")


def _full_installer(product):
    return next((artifact for artifact in product["artifacts"] if artifact["type"] == "new_product_type"), None)


def _choose_product(sandbox):
    """One that an earlier run in this sandbox has not installed, if there is one."""
    products = [product for product in sandbox.catalogue("list") if product["owned"] and _full_installer(product)]
    return next((product for product in products if not sandbox.installed_folder(product)), products[0])


def _install(sandbox, application, product):
    name = product["name"]
    installer = _full_installer(product)
    download = sandbox.home / "Downloads" / installer["fileName"]
    sandbox.cloud.control("POST", "faults", path="/files/", bytesPerSecond=installer["fileSize"] // _DOWNLOAD_SECONDS)
    told = set()

    def tell_and_see_if_over():
        status = application.status(name)
        step = status.name.lower().replace("_", " ")
        if status == Status.DOWNLOADING:
            percent = 100 * _size(download) // installer["fileSize"]
            step += f", {percent - percent % _PROGRESS_STEP_PERCENT}%"
        if status != Status.NONE and step not in told:
            told.add(step)
            print(f"  {step}")
        return application.run("has_full_product_deployment_finished", name)

    print(f"Installing {name}")
    application.run("deploy_not_installed_product", name)
    wait_until(tell_and_see_if_over, f"the installation of {name}")
    if not application.run("has_full_product_deployment_succeeded", name):
        raise RuntimeError(f"{name} could not be installed: {application.run('errorWarningModel.description')}")


def _size(file):
    try:
        return file.stat().st_size
    except FileNotFoundError:
        return 0
